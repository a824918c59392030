/*
 * Turns a table of song plans into looping sample buffers by pure computation. Each plan's rhythm
 * strings and chords are laid on a grid of whole steps, giving timed notes that an oscillator,
 * filter and envelope chain adds into one mix buffer. The lead and its echo must go in before the
 * bass, pad and drums, because the echo repeats whatever the buffer already holds. Anything that
 * runs past the end of the buffer is added at its start, which is what lets the loop repeat
 * without a gap. The tune comes from seeded noise, so the order in which notes are composed is
 * part of the result.
 */
#include "content/sounds/songs.h"

#include <cmath>
#include <functional>
#include <string>

#include "audio/synth_blocks.h"

namespace qv::synth {

namespace {

// The length covers the held part alone. Envelope adds the release after it, so a note sounds
// longer than its length and may overlap the next one.
struct Note {
    size_t start, length;  // samples
    float midi;
    float velocity;
};

// The song's length in samples is whole steps, so the loop joins exactly.
struct Grid {
    // Rounded to whole samples, so the real tempo can differ very slightly from the plan's bpm.
    size_t step;   // samples per step
    int stepsPerBar;
    size_t total;  // samples of the loop
};

// The step is rounded first and the total is built from it; rounding the total on its own would
// leave the last step a different size. At 128 bpm with 4 steps per beat, 44100 * 60 / 128 / 4 =
// 5167.97 becomes 5168, and 8 bars of 16 steps make 661504 samples, about 15 seconds. A bar is
// four beats in any plan.
Grid GridOf(const SongPlan& plan) {
    Grid grid;
    grid.step = static_cast<size_t>(std::lround(kRate * 60.0f / plan.bpm / static_cast<float>(plan.stepsPerBeat)));
    grid.stepsPerBar = 4 * plan.stepsPerBeat;
    grid.total = grid.step * static_cast<size_t>(grid.stepsPerBar * plan.bars);
    return grid;
}

bool IsChordTone(int midi, int key, const Chord& chord) {
    // The second modulo is needed because % keeps the sign in C++. With key 74, a chord root of 8
    // and midi 74 the difference is -8, which becomes 4: the major third of that chord.
    const int fromRoot = ((midi - key - chord.root) % 12 + 12) % 12;
    return fromRoot == 0 || fromRoot == 7 || fromRoot == (chord.minor ? 3 : 4);
}

// Notes of one rhythm string laid over the whole song, with pitches from pick(bar, index).
template <class PitchOf>
std::vector<Note> LayRhythm(const SongPlan& plan, const Grid& grid, const char* rhythm, PitchOf pick, float velocity) {
    std::vector<Note> notes;
    // Used as a divisor below, so the rhythm needs at least one character. A string shorter than a
    // bar repeats within it, and starts again from its first character at the next bar line.
    const int length = static_cast<int>(std::char_traits<char>::length(rhythm));
    for (int bar = 0; bar < plan.bars; ++bar) {
        // Counts notes, not steps, and restarts in each bar, so arpeggios and bass walks begin
        // afresh with the bar's chord.
        int index = 0;
        for (int s = 0; s < grid.stepsPerBar; ++s) {
            if (rhythm[s % length] != 'x') continue;
            // Each '-' after an 'x' lengthens the note by a step, but never past the bar line.
            // "x-----..x---x---" gives notes of 6, 4 and 4 steps.
            int held = 1;
            while (s + held < grid.stepsPerBar && rhythm[(s + held) % length] == '-') ++held;
            const size_t start = (static_cast<size_t>(bar * grid.stepsPerBar + s)) * grid.step;
            // Accent on the beat, a little softer between.
            const float accent = s % plan.stepsPerBeat == 0 ? 1.0f : 0.8f;
            // pick is called once per note, in time order. The melody's pick keeps state between
            // calls, so reordering or repeating these calls would change the tune.
            notes.push_back({start, static_cast<size_t>(held) * grid.step, pick(bar, s, index++), velocity * accent});
        }
    }
    return notes;
}

// Returns the lead's notes, either as a fixed chord figure or as a walk through the scale. The
// walk moves in pool indices rather than semitones, so it cannot leave the scale.
std::vector<Note> ComposeLead(const SongPlan& plan, const Grid& grid) {
    // The playable notes: the scale over two octaves from the key.
    std::vector<int> pool;
    for (int octave = 0; octave < 2; ++octave)
        for (int step : plan.scale) pool.push_back(plan.key + 12 * octave + step);
    // Closes the range on the key. A seven-note scale gives 15 entries, and the walk's start at
    // index 15 / 2 = 7 is the key one octave up; a six-note scale gives 13 entries and index 6,
    // again that key.
    pool.push_back(plan.key + 24);

    if (plan.style == LeadStyle::Arpeggio) {
        return LayRhythm(plan, grid, plan.leadRhythm, [&](int bar, int, int index) {
            const Chord& chord = plan.chords[static_cast<size_t>(bar) % plan.chords.size()];
            const int third = chord.minor ? 3 : 4;
            // Up the chord and back in eight notes, so sixteen notes in a bar play the figure
            // twice. These pitches come from the chord alone; the pool and the seed play no part
            // in this style.
            const int tones[] = {0, third, 7, 12, 12 + third, 12, 7, third};
            return static_cast<float>(plan.key + chord.root + tones[index % 8]);
        }, 0.8f);
    }

    // Bars in pairs share their random choices, so phrases answer each other;
    // the last bar resolves to the key.
    int position = static_cast<int>(pool.size()) / 2;
    Noise noise(plan.seed);
    int lastBar = -1;
    return LayRhythm(plan, grid, plan.leadRhythm, [&](int bar, int s, int) {
        // Restarting the noise at each new bar makes all even bars draw one sequence of moves and
        // all odd bars another. Position is not reset, so the same moves can still start from a
        // different note.
        if (bar != lastBar) {
            noise = Noise(plan.seed + static_cast<uint32_t>(bar % 2) * 7919u);
            lastBar = bar;
        }
        const Chord& chord = plan.chords[static_cast<size_t>(bar) % plan.chords.size()];
        // The first and third beats: steps 0 and 8 in a bar of 16, or 0 and 6 in a bar of 12.
        // Landing on chord tones there keeps the free steps between them in harmony.
        const bool strong = s % (2 * plan.stepsPerBeat) == 0;
        // Covers the last two beats of the song, where each note is the lowest of the pool, the
        // key itself.
        const bool finalNote = bar == plan.bars - 1 && s >= grid.stepsPerBar - 2 * plan.stepsPerBeat;
        if (finalNote) {
            position = 0;
        } else if (strong) {
            // Nearest chord tone to where the tune is.
            int best = position;
            // Searches outward one index at a time, trying the lower side first, so a tie goes
            // down. From 14 semitones above a minor chord's root in a harmonic minor scale, the
            // neighbours 12 and 15 both fit and 12 is taken.
            for (int d = 0; d < static_cast<int>(pool.size()); ++d) {
                for (int candidate : {position - d, position + d}) {
                    if (candidate < 0 || candidate >= static_cast<int>(pool.size())) continue;
                    if (IsChordTone(pool[static_cast<size_t>(candidate)], plan.key, chord)) {
                        best = candidate;
                        // The break leaves just the inner loop; pushing d to its limit ends the
                        // outer one as well.
                        d = static_cast<int>(pool.size());
                        break;
                    }
                }
            }
            position = best;
        } else {
            const int moves[] = {-2, -1, -1, 1, 1, 2, 0, 3};
            // The mask keeps the index within the eight moves even if the scaled draw came out as
            // 8. Half of the entries are single steps, so the tune mostly moves to neighbouring
            // notes.
            position += moves[static_cast<int>(noise.Next01() * 8.0f) & 7];
            // Steps past either end bounce back: with a top index of 14, 16 becomes 12, and -2
            // becomes 2. A move is at most 3 and the pools here have 13 or 15 notes, so one
            // reflection is enough.
            if (position < 0) position = -position;
            const int top = static_cast<int>(pool.size()) - 1;
            if (position > top) position = 2 * top - position;
        }
        return static_cast<float>(pool[static_cast<size_t>(position)]);
    }, 1.0f);
}

// Attack, decay to the sustain level while held, then a straight line to
// zero over the release, so every note ends in true silence. Stepped one
// sample at a time: the exponential is a running product, not a call.
class Envelope {
public:
    // Attack and release last at least one sample because both are divisors later. Decay is a time
    // constant and must be above zero: with 0.08 s and a sustain of 0.45, the level 0.08 s after
    // the attack is 0.45 + 0.55 * 0.37, about 0.65.
    Envelope(const Instrument& ins, size_t heldSamples)
        : ins_(ins), held_(heldSamples), attack_(std::max<size_t>(1, static_cast<size_t>(ins.attack * kRate))),
          release_(std::max<size_t>(1, static_cast<size_t>(ins.release * kRate))),
          fall_(std::exp(-1.0f / (ins.decay * kRate))) {}
    size_t length() const { return held_ + release_; }
    float Next() {
        // Must be called once per sample from the note's start, since the level is carried over
        // from call to call. A note released during its attack falls from the level it had
        // reached, so there is no jump.
        const size_t i = index_++;
        if (i < held_) {
            if (i < attack_) {
                level_ = static_cast<float>(i) / static_cast<float>(attack_);
            } else {
                above_ *= fall_;
                level_ = ins_.sustain + (1.0f - ins_.sustain) * above_;
            }
            return level_;
        }
        // level_ holds the last level while held; the release falls from it.
        const float after = static_cast<float>(i - held_) / static_cast<float>(release_);
        return after >= 1.0f ? 0.0f : level_ * (1.0f - after);
    }

private:
    // A reference, not a copy: the instrument must outlive the envelope.
    const Instrument& ins_;
    size_t held_, attack_, release_;
    float fall_;
    float above_ = 1.0f;  // share above sustain still to decay
    float level_ = 0.0f;
    size_t index_ = 0;
};

// Adds the notes to a looping buffer; tails past the end wrap to its start.
void RenderNotes(std::vector<float>& out, const std::vector<Note>& notes, const Instrument& ins) {
    const size_t total = out.size();
    const float detune = std::pow(2.0f, ins.detuneCents / 1200.0f);
    const float bellFall = std::exp(-1.0f / (0.25f * kRate));
    // Brings a driven input of 1 back to an output of 1, so drive changes the tone more than the
    // loudness.
    const float driveScale = ins.drive > 0.0f ? 1.0f / SoftSaturate(ins.drive) : 1.0f;
    for (const Note& note : notes) {
        const float hz = MidiHz(note.midi);
        const float dt = hz / kRate;
        Envelope envelope(ins, note.length);
        const size_t length = envelope.length();
        // A new filter for each note, so nothing of the previous note's ringing leaks into this
        // one.
        Filter filter;
        if (ins.cutoff > 0.0f) filter.Tune(ins.cutoff, ins.resonance);
        float phase = 0.0f, phase2 = 0.25f;
        float bellIndex = 2.2f;
        float bellModulator = 0.0f;
        // Notes are added to what is there, so parts can share the buffer in turn. The buffer must
        // not be empty, as its size is the divisor.
        size_t at = note.start % total;
        const float gain = ins.level * note.velocity;
        const size_t vibratoFrom = static_cast<size_t>(0.15f * kRate);
        for (size_t j = 0; j < length; ++j) {
            float rate = 1.0f;
            // Vibrato waits 0.15 s, so short notes stay steady. A depth of 0.3 semitones gives 0.3
            // * 0.0578 = 0.017, a swing of about 1.7 percent in frequency. The phase is
            // accumulated, so a changing rate bends the pitch without breaking the wave.
            if (ins.vibratoHz > 0.0f && j > vibratoFrom)
                rate = 1.0f + ins.vibratoSemitones * 0.0578f * SineTurn(ins.vibratoHz * static_cast<float>(j) / kRate);
            phase += dt * rate;
            phase = Frac(phase);
            phase2 += dt * rate * detune;
            phase2 = Frac(phase2);
            float value = 0.0f;
            switch (ins.wave) {
            case Wave::Square: value = Pulse(phase, dt, ins.duty); break;
            case Wave::Saw: value = Saw(phase, dt); break;
            case Wave::Triangle: value = Triangle(phase); break;
            case Wave::Sine: value = SineTurn(phase); break;
            case Wave::Bell:
                // Two-operator FM with an inharmonic ratio: a glassy bell whose brightness fades.
                bellIndex *= bellFall;
                bellModulator += 3.5f * dt * rate;
                bellModulator = Frac(bellModulator);
                // The modulation depth starts near (2.2 + 0.3) * 0.16 = 0.4 of a turn and settles
                // towards 0.3 * 0.16 = 0.048, so a little colour remains after the brightness has
                // faded.
                value = SineTurn(phase + (bellIndex + 0.3f) * 0.16f * SineTurn(bellModulator));
                break;
            case Wave::Organ: value = 0.6f * SineTurn(phase) + 0.3f * SineTurn(2.0f * phase) + 0.2f * SineTurn(3.0f * phase); break;
            }
            // Saw and square get a second voice of their own shape, other waves a sine. Halving
            // the sum keeps the level close to that of one voice.
            if (ins.detuneCents != 0.0f) {
                const float second = ins.wave == Wave::Saw ? Saw(phase2, dt * detune)
                                     : ins.wave == Wave::Square ? Pulse(phase2, dt * detune, ins.duty)
                                                                : SineTurn(phase2);
                value = 0.5f * (value + second);
            }
            if (ins.cutoff > 0.0f) value = filter.Process(value).low;
            // Saturation comes before the envelope on purpose: the distortion keeps its character
            // while the note fades, instead of cleaning up as it gets quieter.
            if (ins.drive > 0.0f) value = SoftSaturate(ins.drive * value) * driveScale;
            out[at] += gain * envelope.Next() * value;
            if (++at == total) at = 0;
        }
    }
}

// ---- drums, made once per song as short hits ----

std::vector<float> Hit(float seconds, const std::function<float(float)>& sound) {
    // The samples must be computed from first to last, because the drum recipes advance their
    // phase, noise and filter with each call.
    std::vector<float> hit(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < hit.size(); ++i) hit[i] = sound(static_cast<float>(i) / kRate);
    // Hits end in silence too, or each one would tick where it is cut.
    const size_t fade = std::min(hit.size(), static_cast<size_t>(0.01f * kRate));
    for (size_t i = 0; i < fade; ++i) hit[hit.size() - 1 - i] *= static_cast<float>(i) / fade;
    return hit;
}

// The pitch drops from 45 + punchHz to 45 Hz within a few hundredths of a second, for example from
// 155 Hz with a punch of 110. Since the pitch moves, the phase is summed sample by sample; sine of
// hz * t would give the wrong frequency.
std::vector<float> Kick(float punchHz) {
    float phase = 0.0f;
    return Hit(0.35f, [=](float t) mutable {
        phase += (45.0f + punchHz * std::exp(-t / 0.03f)) / kRate;
        return std::min(1.0f, t / 0.001f) * std::exp(-t / 0.12f) * SineTurn(phase);
    });
}

// Noise and tone fade separately: noiseDecay sets how long the rattle lasts, while the pitched
// body is always gone quickly. The body's pitch is constant, so it can be computed straight from
// t.
std::vector<float> Snare(float toneHz, float noiseDecay, uint32_t seed) {
    Noise noise(seed);
    Filter filter;
    filter.Tune(1800.0f, 0.7f);
    return Hit(0.25f, [=](float t) mutable {
        const float rattle = filter.Process(noise.Next()).high * std::exp(-t / noiseDecay);
        const float body = SineTurn(toneHz * t) * std::exp(-t / 0.04f);
        return std::min(1.0f, t / 0.001f) * (0.7f * rattle + 0.5f * body);
    });
}

std::vector<float> HiHat(float decay, uint32_t seed) {
    Noise noise(seed);
    Filter filter;
    filter.Tune(7000.0f, 0.8f);
    return Hit(0.12f, [=](float t) mutable {
        return std::min(1.0f, t / 0.0005f) * std::exp(-t / decay) * filter.Process(noise.Next()).high;
    });
}

std::vector<float> Clap(uint32_t seed) {
    Noise noise(seed);
    Filter filter;
    filter.Tune(1200.0f, 1.5f);
    return Hit(0.22f, [=](float t) mutable {
        // Three hands a few milliseconds apart, then the room.
        const float burst = std::fmod(t, 0.011f) < 0.004f && t < 0.033f ? 1.0f : 0.0f;
        // Bursts of 4 ms start at 0, 11 and 22 ms. The room begins at full level with the third
        // burst, so taking the larger of the two lets that burst run into the tail without a gap.
        const float room = t >= 0.022f ? std::exp(-(t - 0.022f) / 0.06f) : 0.0f;
        return std::min(1.0f, t / 0.0005f) * filter.Process(noise.Next()).band * std::max(burst, room) * 2.0f;
    });
}

// In a pattern 'x' is a full hit, 'o' one at half level, and other characters are rests. An empty
// pattern leaves the drum out.
void LayHits(std::vector<float>& out, const SongPlan& plan, const Grid& grid, const char* pattern,
             const std::vector<float>& hit, float level) {
    const int length = static_cast<int>(std::char_traits<char>::length(pattern));
    if (length == 0) return;
    for (int bar = 0; bar < plan.bars; ++bar) {
        for (int s = 0; s < grid.stepsPerBar; ++s) {
            const char mark = pattern[s % length];
            if (mark != 'x' && mark != 'o') continue;
            const float velocity = mark == 'x' ? level : 0.5f * level;
            const size_t start = static_cast<size_t>(bar * grid.stepsPerBar + s) * grid.step;
            for (size_t j = 0; j < hit.size(); ++j) out[(start + j) % out.size()] += velocity * hit[j];
        }
    }
}

// The echo of a looping part, as a sum of delayed copies around the loop (so
// the echo of the last bar sounds in the first, as it would if the song went on).
void AddEcho(std::vector<float>& part, size_t delay, float share) {
    if (share <= 0.0f) return;
    // The copies are taken from the untouched signal. Reading from part while writing to it would
    // echo the echoes and make the result depend on the loop's order.
    const std::vector<float> dry = part;
    float gain = share;
    // The gain shrinks by the same share each time: 0.45 gives 0.45, 0.20, 0.09 and 0.04, so
    // stopping after four repeats cuts off little.
    for (int repeat = 1; repeat <= 4; ++repeat, gain *= share) {
        const size_t offset = delay * static_cast<size_t>(repeat);
        for (size_t i = 0; i < part.size(); ++i) part[(i + offset) % part.size()] += gain * dry[i];
    }
}

}  // namespace

ClipRef RenderSong(const SongPlan& plan) { return MakeClip(plan.name, RenderSongLevels(plan)); }

std::vector<float> RenderSongLevels(const SongPlan& plan) {
    const Grid grid = GridOf(plan);
    // The lead goes down first, so its echo is made in the mix itself: no track of its own.
    std::vector<float> mix(grid.total, 0.0f);
    RenderNotes(mix, ComposeLead(plan, grid), plan.lead);
    // A dotted eighth: three sixteenths (or two triplet steps in a shuffle).
    AddEcho(mix, grid.step * static_cast<size_t>(plan.stepsPerBeat == 4 ? 3 : 2), plan.echo);

    // Two octaves below the key, moved by the chord root and then by the walk. The walk is not
    // tied to the plan's scale, and must have at least one entry.
    const std::vector<Note> bass = LayRhythm(plan, grid, plan.bassRhythm, [&](int bar, int, int index) {
        const Chord& chord = plan.chords[static_cast<size_t>(bar) % plan.chords.size()];
        const int walk = plan.bassWalk[static_cast<size_t>(index) % plan.bassWalk.size()];
        return static_cast<float>(plan.key - 24 + chord.root + walk);
    }, 1.0f);
    RenderNotes(mix, bass, plan.bass);

    if (plan.withPad) {
        std::vector<Note> pad;
        const size_t barLength = grid.step * static_cast<size_t>(grid.stepsPerBar);
        for (int bar = 0; bar < plan.bars; ++bar) {
            const Chord& chord = plan.chords[static_cast<size_t>(bar) % plan.chords.size()];
            // Root, third and fifth, held for the whole bar. Their releases overlap the next bar's
            // chord, and the last bar's release sounds in the first.
            for (int tone : {0, chord.minor ? 3 : 4, 7})
                pad.push_back({static_cast<size_t>(bar) * barLength, barLength,
                               static_cast<float>(plan.key - 12 + chord.root + tone), 0.5f});
        }
        RenderNotes(mix, pad, plan.pad);
    }

    // Tempo picks the drum sounds: below 100 bpm a softer kick, below 120 a lower snare with a
    // longer rattle. Snare and hat use different seeds, so their noise is not identical when they
    // sound together.
    LayHits(mix, plan, grid, plan.kick, Kick(plan.bpm < 100 ? 70.0f : 110.0f), 0.7f);
    LayHits(mix, plan, grid, plan.snare, plan.bpm < 120 ? Snare(160.0f, 0.12f, plan.seed + 1) : Snare(200.0f, 0.07f, plan.seed + 1),
            0.5f);
    LayHits(mix, plan, grid, plan.hat, plan.claps ? Clap(plan.seed + 2) : HiHat(0.03f, plan.seed + 2),
            plan.claps ? 0.45f : 0.3f);

    // Gentle saturation then a fixed peak: pointwise steps, so the seam stays smooth.
    Normalize(mix, 1.0f);
    for (float& s : mix) s = SoftSaturate(1.3f * s);
    Normalize(mix, 0.7f);
    return mix;
}

namespace {

// Sets the wave, the envelope and the level; cutoff, drive, detune and the rest keep Instrument's
// defaults until a plan changes them.
Instrument Tone(Wave wave, float attack, float decay, float sustain, float release, float level) {
    Instrument ins;
    ins.wave = wave;
    ins.attack = attack;
    ins.decay = decay;
    ins.sustain = sustain;
    ins.release = release;
    ins.level = level;
    return ins;
}

}  // namespace

// Rhythm strings hold one bar: 16 characters at 4 steps per beat, 12 at 3. Chords give a root in
// semitones above the key and whether they are minor, one per bar, repeating when there are fewer
// chords than bars.
std::vector<SongPlan> SongPlans() {
    std::vector<SongPlan> plans;
    // The 11 is also the major third of a chord on 7 (7 + 4), so the lead can land on it there.
    const std::vector<int> harmonicMinor{0, 2, 3, 5, 7, 8, 11};
    const std::vector<int> major{0, 2, 4, 5, 7, 9, 11};
    const std::vector<int> bluesMajor{0, 2, 3, 4, 7, 9};
    const std::vector<int> phrygian{0, 1, 3, 5, 7, 8, 10};
    const std::vector<int> dorian{0, 2, 3, 5, 7, 9, 10};

    {  // "Assassins": tense D minor, a staccato square lead over pumping saw bass.
        SongPlan p{};
        p.name = "Default";
        p.bpm = 128, p.stepsPerBeat = 4, p.bars = 8, p.key = 74;
        p.scale = harmonicMinor;
        p.chords = {{0, true}, {0, true}, {8, false}, {7, false}};
        p.style = LeadStyle::Melody;
        p.leadRhythm = "x.x.x-x.x.x.x-x.";
        p.bassRhythm = "x.xxx.xxx.xxx.xx";
        p.bassWalk = {0, 0, 12, 0};
        p.kick = "x...x...x...x...";
        p.snare = "....x.......x..o";
        p.hat = "..x...x...x...x.";
        p.lead = Tone(Wave::Square, 0.004f, 0.08f, 0.45f, 0.04f, 0.35f);
        p.lead.cutoff = 3500.0f;
        p.bass = Tone(Wave::Saw, 0.003f, 0.09f, 0.3f, 0.03f, 0.45f);
        p.bass.cutoff = 700.0f, p.bass.resonance = 2.0f;
        p.echo = 0.25f;
        p.seed = 11;
        plans.push_back(p);
    }
    {  // "Rock And Roll": an E shuffle, overdriven saw lead, boogie bass.
        SongPlan p{};
        p.name = "RockAndRoll";
        p.bpm = 160, p.stepsPerBeat = 3, p.bars = 8, p.key = 64;
        p.scale = bluesMajor;
        p.chords = {{0, false}, {0, false}, {5, false}, {0, false}, {7, false}, {5, false}, {0, false}, {7, false}};
        p.style = LeadStyle::Melody;
        p.leadRhythm = "x-.x-.x.xx-.";
        p.bassRhythm = "x.xx.xx.xx.x";
        // Eight entries for the eight notes of the bass rhythm, so the line runs up and down once
        // in each bar.
        p.bassWalk = {0, 4, 7, 9, 10, 9, 7, 4};
        p.kick = "x.....x.....";
        p.snare = "...x.....x..";
        // Plays the first and third of each three steps, which gives the shuffle its swing.
        p.hat = "x.xx.xx.xx.x";
        p.lead = Tone(Wave::Saw, 0.005f, 0.2f, 0.7f, 0.06f, 0.3f);
        p.lead.cutoff = 2800.0f, p.lead.drive = 4.0f, p.lead.detuneCents = 8.0f;
        p.bass = Tone(Wave::Square, 0.004f, 0.12f, 0.5f, 0.04f, 0.35f);
        p.bass.cutoff = 900.0f, p.bass.duty = 0.4f;
        p.echo = 0.0f;
        p.seed = 23;
        plans.push_back(p);
    }
    {  // "Away And Run": fast and bright, a thin pulse arpeggio, octave bass, four on the floor.
        SongPlan p{};
        p.name = "AwayAndRun";
        p.bpm = 150, p.stepsPerBeat = 4, p.bars = 8, p.key = 69;
        p.scale = major;
        p.chords = {{0, false}, {7, false}, {9, true}, {5, false}};
        p.style = LeadStyle::Arpeggio;
        p.leadRhythm = "xxxxxxxxxxxxxxxx";
        p.bassRhythm = "x.x.x.x.x.x.x.x.";
        p.bassWalk = {0, 12};
        p.kick = "x...x...x...x...";
        p.snare = "....x.......x...";
        p.hat = "..x...x...x...x.";
        p.lead = Tone(Wave::Square, 0.002f, 0.05f, 0.3f, 0.03f, 0.3f);
        p.lead.duty = 0.25f;
        p.bass = Tone(Wave::Saw, 0.003f, 0.1f, 0.4f, 0.03f, 0.4f);
        p.bass.cutoff = 1200.0f;
        p.echo = 0.3f;
        // With an arpeggio lead this seed affects the drum noise alone.
        p.seed = 37;
        plans.push_back(p);
    }
    {  // "Dark Gateways": slow B-flat phrygian, a dark pad, a lonely triangle with long echoes.
        SongPlan p{};
        p.name = "DarkGateways";
        p.bpm = 80, p.stepsPerBeat = 4, p.bars = 4, p.key = 58;
        p.scale = phrygian;
        p.chords = {{0, true}, {1, false}, {0, true}, {10, true}};
        p.style = LeadStyle::Melody;
        p.leadRhythm = "x-----..x---x---";
        p.bassRhythm = "x---------------";
        p.bassWalk = {0};
        p.kick = "x.........x.....";
        p.snare = "........x.......";
        p.hat = "";
        p.lead = Tone(Wave::Triangle, 0.03f, 0.4f, 0.6f, 0.3f, 0.45f);
        p.lead.vibratoHz = 4.5f, p.lead.vibratoSemitones = 0.3f;
        p.bass = Tone(Wave::Sine, 0.2f, 1.0f, 0.8f, 0.4f, 0.5f);
        p.pad = Tone(Wave::Saw, 0.8f, 1.5f, 0.8f, 0.6f, 0.22f);
        p.pad.cutoff = 800.0f, p.pad.detuneCents = 12.0f;
        p.withPad = true;
        p.echo = 0.45f;
        p.seed = 41;
        plans.push_back(p);
    }
    {  // "The Invisible": F# dorian, a glassy FM bell, sub bass, a syncopated soft groove.
        SongPlan p{};
        p.name = "TheInvisible";
        p.bpm = 100, p.stepsPerBeat = 4, p.bars = 6, p.key = 66;
        p.scale = dorian;
        p.chords = {{0, true}, {5, false}, {10, false}, {0, true}, {5, false}, {7, true}};
        p.style = LeadStyle::Melody;
        p.leadRhythm = "x..x..x...x.x...";
        p.bassRhythm = "x-.....x-.x-....";
        p.bassWalk = {0, 0, 7};
        p.kick = "x......x..x.....";
        p.snare = "....o.......x...";
        p.hat = "x.o.x.o.x.o.x.o.";
        // With a sustain of zero the bell never settles. A one-step note is held for 0.15 s, has
        // dropped to about 0.65 by then, and does the rest of its ringing in the 0.3 s release.
        p.lead = Tone(Wave::Bell, 0.002f, 0.35f, 0.0f, 0.3f, 0.45f);
        p.bass = Tone(Wave::Sine, 0.01f, 0.3f, 0.7f, 0.08f, 0.6f);
        p.pad = Tone(Wave::Organ, 0.4f, 1.0f, 0.7f, 0.4f, 0.12f);
        p.withPad = true;
        p.echo = 0.35f;
        p.seed = 53;
        plans.push_back(p);
    }
    {  // "Happy And Fun": bouncy C major, a bright thin square, staccato bass and claps.
        SongPlan p{};
        p.name = "HappyAndFun";
        p.bpm = 148, p.stepsPerBeat = 4, p.bars = 8, p.key = 72;
        p.scale = major;
        p.chords = {{0, false}, {9, true}, {5, false}, {7, false}};
        p.style = LeadStyle::Melody;
        p.leadRhythm = "x.xxx.x.x.xxx.x.";
        p.bassRhythm = "x.x.x.x.x.x.x.x.";
        p.bassWalk = {0, 7, 12, 7};
        p.kick = "x.......x.......";
        p.snare = "";
        // With claps set, this pattern places the claps on the second and fourth beats; no hi-hat
        // is made for this song.
        p.hat = "....x.......x...";
        p.claps = true;
        p.lead = Tone(Wave::Square, 0.002f, 0.06f, 0.35f, 0.03f, 0.3f);
        p.lead.duty = 0.125f;
        p.bass = Tone(Wave::Triangle, 0.003f, 0.08f, 0.2f, 0.03f, 0.6f);
        p.echo = 0.15f;
        p.seed = 67;
        plans.push_back(p);
    }
    return plans;
}

}  // namespace qv::synth
