#include "content/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <future>

namespace qv {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kRate = static_cast<float>(kSynthRate);

// ---- building blocks ----

// Noise with a fixed seed, so every start makes the same sounds.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    // Uniform in [-1, 1).
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }
    // Uniform in [0, 1).
    float Next01() { return 0.5f * (Next() + 1.0f); }

private:
    uint32_t state_;
};

// The fractional part in [0, 1). std::floor is a library call on plain
// x86-64; this is the hot path of every oscillator.
float Frac(float x) {
    const float f = x - static_cast<float>(static_cast<int64_t>(x));
    return f < 0.0f ? f + 1.0f : f;
}

// sin(2 pi x) for any x; a parabola with one refinement step is within 0.1 %
// and several times faster than std::sin over a few million samples.
float SineTurn(float turns) {
    const float a = 2.0f * Frac(turns + 0.5f) - 1.0f;  // angle / pi, in [-1, 1)
    const float y = 4.0f * a * (1.0f - std::fabs(a));
    return 0.225f * (y * std::fabs(y) - y) + y;
}

// Band-limited step correction (polyBLEP) for the jumps of saw and square waves.
float PolyBlep(float t, float dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Saw(float phase, float dt) { return 2.0f * phase - 1.0f - PolyBlep(phase, dt); }

float Pulse(float phase, float dt, float duty) {
    float value = phase < duty ? 1.0f : -1.0f;
    value += PolyBlep(phase, dt);
    float shifted = phase + 1.0f - duty;
    shifted = Frac(shifted);
    value -= PolyBlep(shifted, dt);
    return value;
}

float Triangle(float phase) { return phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase; }

// Two-pole state-variable filter (trapezoidal form: stable under fast sweeps).
class Filter {
public:
    struct Out {
        float low, band, high;
    };
    void Tune(float cutoffHz, float q) {
        const float fc = std::clamp(cutoffHz, 10.0f, 0.45f * kRate);
        g_ = std::tan(kPi * fc / kRate);
        k_ = 1.0f / std::max(q, 0.1f);
        a1_ = 1.0f / (1.0f + g_ * (g_ + k_));
        a2_ = g_ * a1_;
        a3_ = g_ * a2_;
    }
    Out Process(float x) {
        const float v3 = x - ic2_;
        const float v1 = a1_ * ic1_ + a2_ * v3;
        const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
        ic1_ = 2.0f * v1 - ic1_;
        ic2_ = 2.0f * v2 - ic2_;
        return {v2, v1, x - k_ * v1 - v2};
    }

private:
    float g_ = 0, k_ = 1, a1_ = 0, a2_ = 0, a3_ = 0;
    float ic1_ = 0, ic2_ = 0;
};

// tanh within 2 % and monotonic; the mixes call it millions of times.
float SoftSaturate(float x) {
    if (x > 3.0f) return 1.0f;
    if (x < -3.0f) return -1.0f;
    const float x2 = x * x;
    return x * (27.0f + x2) / (27.0f + 9.0f * x2);
}

float MidiHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Scales a clip so its loudest sample sits at peak.
void Normalize(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    if (loudest <= 0.0f) return;
    const float scale = peak / loudest;
    for (float& s : samples) s *= scale;
}

ClipRef MakeClip(const std::string& name, std::vector<float> samples) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->samples = std::move(samples);
    clip->sampleRate = kSynthRate;
    return clip;
}

// An effect of the given length from a sample function of time in seconds.
// Short fades at both ends keep the first and last samples at silence.
// Peaks are the mix: at full effects level several can sound at once under
// the music without the sum reaching the limiter.
ClipRef RenderEffect(const std::string& name, float seconds, const std::function<float(float)>& sound, float peak) {
    const size_t count = static_cast<size_t>(seconds * kRate);
    std::vector<float> samples(count);
    for (size_t i = 0; i < count; ++i) samples[i] = sound(static_cast<float>(i) / kRate);
    Normalize(samples, peak);
    const size_t fadeIn = std::min(count, static_cast<size_t>(0.002f * kRate));
    const size_t fadeOut = std::min(count, static_cast<size_t>(0.010f * kRate));
    for (size_t i = 0; i < fadeIn; ++i) samples[i] *= static_cast<float>(i) / fadeIn;
    for (size_t i = 0; i < fadeOut; ++i) samples[count - 1 - i] *= static_cast<float>(i) / fadeOut;
    return MakeClip(name, std::move(samples));
}

// ---- effects ----

ClipRef Coin() {
    // The classic two-note chime: a short B5, then a ringing E6.
    float phase = 0.0f;
    return RenderEffect("coin", 0.4f, [phase](float t) mutable {
        const bool second = t >= 0.07f;
        const float hz = second ? 1318.5f : 987.8f;
        phase += hz / kRate;
        phase = Frac(phase);
        const float local = second ? t - 0.07f : t;
        const float envelope = second ? std::exp(-local / 0.09f) : 1.0f - 0.3f * local / 0.07f;
        return envelope * (0.6f * Pulse(phase, hz / kRate, 0.5f) + 0.4f * SineTurn(phase));
    }, 0.45f);
}

ClipRef Shield() {
    // A rising major arpeggio with a shimmering tail: protection switching on.
    const float notes[] = {72, 76, 79, 84, 88};
    float phases[2] = {0, 0};
    return RenderEffect("shield", 0.8f, [=](float t) mutable {
        const int index = std::min(4, static_cast<int>(t / 0.06f));
        const float local = t - 0.06f * index;
        const float hz = MidiHz(notes[index]);
        phases[0] += hz / kRate;
        phases[1] += hz * 1.006f / kRate;
        const float tone = Triangle(phases[0] - std::floor(phases[0])) + SineTurn(phases[1]);
        const float tail = index == 4 ? std::exp(-local / 0.25f) : 1.0f;
        const float tremolo = 0.75f + 0.25f * SineTurn(t * 14.0f);
        return 0.5f * tone * tail * tremolo * std::min(1.0f, local / 0.004f);
    }, 0.5f);
}

ClipRef Hover() {
    // Jet pack: a rushing band of noise that opens up, over a low engine rumble.
    Noise noise(0xA11CEu);
    Filter band;
    Filter rumbleFilter;
    rumbleFilter.Tune(220.0f, 0.8f);
    float phase = 0.0f;
    int tick = 0;
    return RenderEffect("hover", 0.9f, [=](float t) mutable {
        if (tick++ % 32 == 0) band.Tune(Lerp(350.0f, 2600.0f, std::min(1.0f, t / 0.6f)), 1.6f);
        const float hiss = band.Process(noise.Next()).band;
        phase += (62.0f + 20.0f * t) / kRate;
        phase = Frac(phase);
        const float rumble = rumbleFilter.Process(Saw(phase, 70.0f / kRate) + 0.3f * noise.Next()).low;
        const float swell = std::min(1.0f, t / 0.12f) * (t > 0.6f ? std::exp(-(t - 0.6f) / 0.12f) : 1.0f);
        return swell * (1.2f * hiss + 0.8f * rumble);
    }, 0.55f);
}

ClipRef Magnet() {
    // A wobbling, rising hum: the pull of the magnet.
    float carrier = 0.0f;
    float partial = 0.0f;
    return RenderEffect("magnet", 0.7f, [=](float t) mutable {
        const float wobble = 1.0f + 0.04f * SineTurn(t * 11.0f);
        const float hz = Lerp(330.0f, 660.0f, std::min(1.0f, t / 0.5f)) * wobble;
        carrier += hz / kRate;
        partial += hz * 2.01f / kRate;
        const float envelope = std::min(1.0f, t / 0.03f) * std::exp(-std::max(0.0f, t - 0.3f) / 0.15f);
        return envelope * (SineTurn(carrier) + 0.35f * SineTurn(partial) + 0.2f * SineTurn(carrier * 3.0f));
    }, 0.45f);
}

ClipRef Click() {
    // A dry tick: a brief burst of noise and a fast-dying high tone.
    Noise noise(0xC11Cu);
    return RenderEffect("click", 0.06f, [=](float t) mutable {
        const float tone = SineTurn(1750.0f * t) * std::exp(-t / 0.008f);
        // The burst comes just after the clip's 2 ms fade-in, which would swallow it.
        const float burst = t - 0.002f;
        const float tick = burst >= 0.0f && burst < 0.002f ? noise.Next() * (1.0f - burst / 0.002f) : 0.0f;
        return 0.8f * tone + 0.5f * tick;
    }, 0.5f);
}

ClipRef Explosion() {
    // A boom: a falling thump and noise whose brightness dies away, with crackle.
    Noise noise(0xB00Bu);
    Filter body;
    int tick = 0;
    float thump = 0.0f;
    return RenderEffect("explosion", 1.5f, [=](float t) mutable {
        if (tick++ % 16 == 0) body.Tune(150.0f + 5000.0f * std::exp(-t / 0.18f), 0.9f);
        const float rumble = body.Process(noise.Next()).low * std::exp(-t / 0.4f);
        thump += (35.0f + 45.0f * std::exp(-t / 0.08f)) / kRate;
        const float low = SineTurn(thump) * std::exp(-t / 0.18f);
        const float spark = noise.Next01() > 0.9985f - 0.002f * std::exp(-t / 0.2f) ? noise.Next() : 0.0f;
        const float crackle = t < 0.6f ? spark * (1.0f - t / 0.6f) : 0.0f;
        const float attack = std::min(1.0f, t / 0.003f);
        return std::tanh(1.8f * attack * (1.4f * rumble + 1.0f * low + 0.6f * crackle));
    }, 0.85f);
}

ClipRef Missile() {
    // Launch: a hiss that rises in pitch over a climbing whine.
    Noise noise(0x515Eu);
    Filter band;
    int tick = 0;
    float phase = 0.0f;
    return RenderEffect("missile", 1.2f, [=](float t) mutable {
        const float rise = std::min(1.0f, t / 0.9f);
        if (tick++ % 32 == 0) band.Tune(Lerp(600.0f, 3200.0f, rise), 2.0f);
        const float hiss = band.Process(noise.Next()).band;
        const float hz = Lerp(280.0f, 900.0f, rise * rise);
        phase += hz / kRate;
        phase = Frac(phase);
        const float whine = Saw(phase, hz / kRate) * 0.25f;
        const float envelope = std::min(1.0f, t / 0.05f) * (t > 0.9f ? std::exp(-(t - 0.9f) / 0.08f) : 1.0f);
        return envelope * (1.3f * hiss + whine);
    }, 0.55f);
}

// ---- runner voices ----

// One vocal sound: a buzzing source through three formant resonances, with
// a pitch contour and a breathy onset. Formants are in Hz for the lower voice.
struct VoiceShape {
    float seconds;
    float startPitch, endPitch;         // multiples of the voice's base pitch
    float startF1, startF2, endF1, endF2;  // vowel glide
    float breath;                      // noise share of the source
    float decay;                       // seconds of the tail
};

struct VoiceGroup {
    float baseHz;
    float formantScale;  // shorter vocal tract: all formants higher
    uint32_t seed;
};

ClipRef RenderVocal(const std::string& name, const VoiceShape& shape, const VoiceGroup& voice) {
    Noise noise(voice.seed);
    Filter f1, f2, f3;
    float phase = 0.0f;
    int tick = 0;
    return RenderEffect(name, shape.seconds, [=](float t) mutable {
        const float along = std::min(1.0f, t / shape.seconds);
        if (tick++ % 16 == 0) {
            f1.Tune(Lerp(shape.startF1, shape.endF1, along) * voice.formantScale, 6.0f);
            f2.Tune(Lerp(shape.startF2, shape.endF2, along) * voice.formantScale, 8.0f);
            f3.Tune(2600.0f * voice.formantScale, 10.0f);
        }
        const float vibrato = 1.0f + 0.015f * SineTurn(t * 5.5f);
        const float hz = voice.baseHz * Lerp(shape.startPitch, shape.endPitch, along) * vibrato;
        phase += hz / kRate;
        phase = Frac(phase);
        // The breath leads in (an "h") and stays as a share of the sound.
        const float breathShare = std::min(1.0f, shape.breath + std::max(0.0f, 1.0f - t / 0.04f));
        const float source = (1.0f - breathShare) * Saw(phase, hz / kRate) + breathShare * noise.Next();
        const float voiced = 1.0f * f1.Process(source).band + 0.6f * f2.Process(source).band +
                             0.25f * f3.Process(source).band;
        const float envelope = std::min(1.0f, t / 0.015f) *
                               std::exp(-std::max(0.0f, t - (shape.seconds - shape.decay)) / (0.3f * shape.decay));
        return envelope * voiced;
    }, 0.6f);
}

// A short rising "hup".
constexpr VoiceShape kJump{0.26f, 1.0f, 1.3f, 300, 870, 650, 1100, 0.15f, 0.12f};
// A falling "whoa" over a swish of clothes on the ground.
constexpr VoiceShape kSlide{0.42f, 1.15f, 0.85f, 450, 800, 600, 950, 0.35f, 0.2f};
// A long falling "aah".
constexpr VoiceShape kDie{0.8f, 1.35f, 0.6f, 750, 1250, 650, 1000, 0.1f, 0.45f};

constexpr VoiceGroup kVoiceGroups[2] = {
    {115.0f, 1.0f, 0x0A0Au},   // lower voice
    {235.0f, 1.18f, 0x0B0Bu},  // higher voice
};

ClipRef VoiceClip(const std::string& name) {
    const int group = name.back() - '0';
    const std::string action = name.substr(0, name.size() - 1);
    const VoiceShape& shape = action == "jump" ? kJump : action == "slide" ? kSlide : kDie;
    return RenderVocal(name, shape, kVoiceGroups[group]);
}

// ---- songs ----

enum class Wave { Square, Saw, Triangle, Sine, Bell, Organ };

struct Instrument {
    Wave wave = Wave::Square;
    float duty = 0.5f;
    float attack = 0.005f, decay = 0.1f, sustain = 0.6f, release = 0.05f;  // seconds, level
    float cutoff = 0.0f;  // low-pass in Hz; 0 leaves the tone open
    float resonance = 0.7f;
    float detuneCents = 0.0f;  // a second oscillator this far above, for width
    float drive = 0.0f;        // overdrive amount
    float vibratoHz = 0.0f, vibratoSemitones = 0.0f;
    float level = 1.0f;
};

struct Chord {
    int root;  // semitones above the song's key
    bool minor;
};

enum class LeadStyle { Melody, Arpeggio };

struct SongPlan {
    const char* name;
    float bpm;
    int stepsPerBeat;  // 4: straight sixteenths, 3: shuffled triplets
    int bars;
    int key;           // MIDI note of the key's root in the lead's octave
    std::vector<int> scale;
    std::vector<Chord> chords;  // one per bar, repeating
    LeadStyle style;
    const char* leadRhythm;  // one bar: 'x' starts a note, '-' holds it, '.' rests
    const char* bassRhythm;
    std::vector<int> bassWalk;  // semitones above the chord root, one per bass note, repeating
    const char* kick;
    const char* snare;
    const char* hat;
    bool claps;  // the hat line is played with hand claps
    Instrument lead, bass, pad;
    bool withPad;
    float echo;  // share of each echo of the lead (a dotted-eighth delay)
    uint32_t seed;
};

struct Note {
    size_t start, length;  // samples
    float midi;
    float velocity;
};

// The song's length in samples is whole steps, so the loop joins exactly.
struct Grid {
    size_t step;   // samples per step
    int stepsPerBar;
    size_t total;  // samples of the loop
};

Grid GridOf(const SongPlan& plan) {
    Grid grid;
    grid.step = static_cast<size_t>(std::lround(kRate * 60.0f / plan.bpm / static_cast<float>(plan.stepsPerBeat)));
    grid.stepsPerBar = 4 * plan.stepsPerBeat;
    grid.total = grid.step * static_cast<size_t>(grid.stepsPerBar * plan.bars);
    return grid;
}

bool IsChordTone(int midi, int key, const Chord& chord) {
    const int fromRoot = ((midi - key - chord.root) % 12 + 12) % 12;
    return fromRoot == 0 || fromRoot == 7 || fromRoot == (chord.minor ? 3 : 4);
}

// Notes of one rhythm string laid over the whole song, with pitches from pick(bar, index).
template <class PitchOf>
std::vector<Note> LayRhythm(const SongPlan& plan, const Grid& grid, const char* rhythm, PitchOf pick, float velocity) {
    std::vector<Note> notes;
    const int length = static_cast<int>(std::char_traits<char>::length(rhythm));
    for (int bar = 0; bar < plan.bars; ++bar) {
        int index = 0;
        for (int s = 0; s < grid.stepsPerBar; ++s) {
            if (rhythm[s % length] != 'x') continue;
            int held = 1;
            while (s + held < grid.stepsPerBar && rhythm[(s + held) % length] == '-') ++held;
            const size_t start = (static_cast<size_t>(bar * grid.stepsPerBar + s)) * grid.step;
            // Accent on the beat, a little softer between.
            const float accent = s % plan.stepsPerBeat == 0 ? 1.0f : 0.8f;
            notes.push_back({start, static_cast<size_t>(held) * grid.step, pick(bar, s, index++), velocity * accent});
        }
    }
    return notes;
}

std::vector<Note> ComposeLead(const SongPlan& plan, const Grid& grid) {
    // The playable notes: the scale over two octaves from the key.
    std::vector<int> pool;
    for (int octave = 0; octave < 2; ++octave)
        for (int step : plan.scale) pool.push_back(plan.key + 12 * octave + step);
    pool.push_back(plan.key + 24);

    if (plan.style == LeadStyle::Arpeggio) {
        return LayRhythm(plan, grid, plan.leadRhythm, [&](int bar, int, int index) {
            const Chord& chord = plan.chords[static_cast<size_t>(bar) % plan.chords.size()];
            const int third = chord.minor ? 3 : 4;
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
        if (bar != lastBar) {
            noise = Noise(plan.seed + static_cast<uint32_t>(bar % 2) * 7919u);
            lastBar = bar;
        }
        const Chord& chord = plan.chords[static_cast<size_t>(bar) % plan.chords.size()];
        const bool strong = s % (2 * plan.stepsPerBeat) == 0;
        const bool finalNote = bar == plan.bars - 1 && s >= grid.stepsPerBar - 2 * plan.stepsPerBeat;
        if (finalNote) {
            position = 0;
        } else if (strong) {
            // Nearest chord tone to where the tune is.
            int best = position;
            for (int d = 0; d < static_cast<int>(pool.size()); ++d) {
                for (int candidate : {position - d, position + d}) {
                    if (candidate < 0 || candidate >= static_cast<int>(pool.size())) continue;
                    if (IsChordTone(pool[static_cast<size_t>(candidate)], plan.key, chord)) {
                        best = candidate;
                        d = static_cast<int>(pool.size());
                        break;
                    }
                }
            }
            position = best;
        } else {
            const int moves[] = {-2, -1, -1, 1, 1, 2, 0, 3};
            position += moves[static_cast<int>(noise.Next01() * 8.0f) & 7];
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
    Envelope(const Instrument& ins, size_t heldSamples)
        : ins_(ins), held_(heldSamples), attack_(std::max<size_t>(1, static_cast<size_t>(ins.attack * kRate))),
          release_(std::max<size_t>(1, static_cast<size_t>(ins.release * kRate))),
          fall_(std::exp(-1.0f / (ins.decay * kRate))) {}
    size_t length() const { return held_ + release_; }
    float Next() {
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
    const float driveScale = ins.drive > 0.0f ? 1.0f / SoftSaturate(ins.drive) : 1.0f;
    for (const Note& note : notes) {
        const float hz = MidiHz(note.midi);
        const float dt = hz / kRate;
        Envelope envelope(ins, note.length);
        const size_t length = envelope.length();
        Filter filter;
        if (ins.cutoff > 0.0f) filter.Tune(ins.cutoff, ins.resonance);
        float phase = 0.0f, phase2 = 0.25f;
        float bellIndex = 2.2f;
        float bellModulator = 0.0f;
        size_t at = note.start % total;
        const float gain = ins.level * note.velocity;
        const size_t vibratoFrom = static_cast<size_t>(0.15f * kRate);
        for (size_t j = 0; j < length; ++j) {
            float rate = 1.0f;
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
                value = SineTurn(phase + (bellIndex + 0.3f) * 0.16f * SineTurn(bellModulator));
                break;
            case Wave::Organ: value = 0.6f * SineTurn(phase) + 0.3f * SineTurn(2.0f * phase) + 0.2f * SineTurn(3.0f * phase); break;
            }
            if (ins.detuneCents != 0.0f) {
                const float second = ins.wave == Wave::Saw ? Saw(phase2, dt * detune)
                                     : ins.wave == Wave::Square ? Pulse(phase2, dt * detune, ins.duty)
                                                                : SineTurn(phase2);
                value = 0.5f * (value + second);
            }
            if (ins.cutoff > 0.0f) value = filter.Process(value).low;
            if (ins.drive > 0.0f) value = SoftSaturate(ins.drive * value) * driveScale;
            out[at] += gain * envelope.Next() * value;
            if (++at == total) at = 0;
        }
    }
}

// ---- drums, made once per song as short hits ----

std::vector<float> Hit(float seconds, const std::function<float(float)>& sound) {
    std::vector<float> hit(static_cast<size_t>(seconds * kRate));
    for (size_t i = 0; i < hit.size(); ++i) hit[i] = sound(static_cast<float>(i) / kRate);
    // Hits end in silence too, or each one would tick where it is cut.
    const size_t fade = std::min(hit.size(), static_cast<size_t>(0.01f * kRate));
    for (size_t i = 0; i < fade; ++i) hit[hit.size() - 1 - i] *= static_cast<float>(i) / fade;
    return hit;
}

std::vector<float> Kick(float punchHz) {
    float phase = 0.0f;
    return Hit(0.35f, [=](float t) mutable {
        phase += (45.0f + punchHz * std::exp(-t / 0.03f)) / kRate;
        return std::min(1.0f, t / 0.001f) * std::exp(-t / 0.12f) * SineTurn(phase);
    });
}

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
        const float room = t >= 0.022f ? std::exp(-(t - 0.022f) / 0.06f) : 0.0f;
        return std::min(1.0f, t / 0.0005f) * filter.Process(noise.Next()).band * std::max(burst, room) * 2.0f;
    });
}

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
    const std::vector<float> dry = part;
    float gain = share;
    for (int repeat = 1; repeat <= 4; ++repeat, gain *= share) {
        const size_t offset = delay * static_cast<size_t>(repeat);
        for (size_t i = 0; i < part.size(); ++i) part[(i + offset) % part.size()] += gain * dry[i];
    }
}

ClipRef RenderSong(const SongPlan& plan) {
    const Grid grid = GridOf(plan);
    std::vector<float> mix(grid.total, 0.0f);

    std::vector<float> lead(grid.total, 0.0f);
    RenderNotes(lead, ComposeLead(plan, grid), plan.lead);
    // A dotted eighth: three sixteenths (or two triplet steps in a shuffle).
    AddEcho(lead, grid.step * static_cast<size_t>(plan.stepsPerBeat == 4 ? 3 : 2), plan.echo);
    for (size_t i = 0; i < grid.total; ++i) mix[i] += lead[i];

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
            for (int tone : {0, chord.minor ? 3 : 4, 7})
                pad.push_back({static_cast<size_t>(bar) * barLength, barLength,
                               static_cast<float>(plan.key - 12 + chord.root + tone), 0.5f});
        }
        RenderNotes(mix, pad, plan.pad);
    }

    LayHits(mix, plan, grid, plan.kick, Kick(plan.bpm < 100 ? 70.0f : 110.0f), 0.7f);
    LayHits(mix, plan, grid, plan.snare, plan.bpm < 120 ? Snare(160.0f, 0.12f, plan.seed + 1) : Snare(200.0f, 0.07f, plan.seed + 1),
            0.5f);
    LayHits(mix, plan, grid, plan.hat, plan.claps ? Clap(plan.seed + 2) : HiHat(0.03f, plan.seed + 2),
            plan.claps ? 0.45f : 0.3f);

    // Gentle saturation then a fixed peak: pointwise steps, so the seam stays smooth.
    Normalize(mix, 1.0f);
    for (float& s : mix) s = SoftSaturate(1.3f * s);
    Normalize(mix, 0.7f);
    return MakeClip(plan.name, std::move(mix));
}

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

std::vector<SongPlan> SongPlans() {
    std::vector<SongPlan> plans;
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
        p.bassWalk = {0, 4, 7, 9, 10, 9, 7, 4};
        p.kick = "x.....x.....";
        p.snare = "...x.....x..";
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

}  // namespace

std::vector<std::string> SynthesizedEffectNames() {
    return {"coin",  "shield", "hover", "magnet", "click", "explosion", "missile",
            "jump0", "slide0", "die0",  "jump1",  "slide1", "die1"};
}

std::vector<std::string> SynthesizedSongNames() {
    return {"Default", "RockAndRoll", "AwayAndRun", "DarkGateways", "TheInvisible", "HappyAndFun"};
}

ClipRef SynthesizeClip(const std::string& name) {
    if (name == "coin") return Coin();
    if (name == "shield") return Shield();
    if (name == "hover") return Hover();
    if (name == "magnet") return Magnet();
    if (name == "click") return Click();
    if (name == "explosion") return Explosion();
    if (name == "missile") return Missile();
    for (const char* action : {"jump", "slide", "die"})
        for (const char* group : {"0", "1"})
            if (name == std::string(action) + group) return VoiceClip(name);
    for (const SongPlan& plan : SongPlans())
        if (name == plan.name) return RenderSong(plan);
    return nullptr;
}

void AddSynthesizedClips(AudioSystem& audio, bool songsInBackground) {
    // The songs are most of the work and share nothing: one thread each keeps
    // the start short. Each render is deterministic, so the order is irrelevant.
    std::vector<std::future<ClipRef>> songs;
    for (const SongPlan& plan : SongPlans())
        songs.push_back(std::async(std::launch::async, [plan] { return RenderSong(plan); }));
    for (const std::string& name : SynthesizedEffectNames()) audio.AddClip(SynthesizeClip(name));
    for (std::future<ClipRef>& song : songs) audio.AddClipWhenReady(std::move(song));
    // In the background the first frames come before the music; the sound library starts a
    // song asked for early once its clip is in.
    if (!songsInBackground) audio.WaitForPendingClips();
}

}  // namespace qv
