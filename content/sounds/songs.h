#pragma once
// The six looping songs: each is a plan (tempo, key, chords, rhythms and
// instruments) that one render turns into a clip.

#include <cstdint>
#include <vector>

#include "platform/audio.h"

namespace qv::synth {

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

// The plans of every song, in the order of SynthesizedSongNames().
std::vector<SongPlan> SongPlans();
// Renders one song: a loop whose end joins its start without a seam.
ClipRef RenderSong(const SongPlan& plan);
// The same render as levels in -1 ... 1, before the clip keeps them as 16-bit samples.
std::vector<float> RenderSongLevels(const SongPlan& plan);

}  // namespace qv::synth
