#pragma once
// The game's sounds, made at start instead of loaded: short effects, the two
// runner voices and six looping songs. The same build always makes the same
// samples.

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio.h"

namespace qv {

// Sample rate of every synthesized clip, in Hz.
inline constexpr int kSynthRate = 44100;

// Effects, one-shots that start and end in silence: "coin", "shield",
// "hover", "magnet", "click", "explosion", "missile", and the runner voices
// "jump0", "slide0", "die0" (lower voice) and "jump1", "slide1", "die1" (higher).
std::vector<std::string> SynthesizedEffectNames();
// Songs, loops of 8 to 16 seconds that join without a seam: "Default",
// "RockAndRoll", "AwayAndRun", "DarkGateways", "TheInvisible", "HappyAndFun".
std::vector<std::string> SynthesizedSongNames();

// Makes one clip (mono, kSynthRate) by its name; nullptr for a name not listed above.
ClipRef SynthesizeClip(const std::string& name);
// Makes every effect and song and adds them to the audio system under their names.
void AddSynthesizedClips(AudioSystem& audio);
// Makes the effects only (a few milliseconds): all a game without an audio
// device needs, as nothing reads a song's samples but the sound output.
void AddSynthesizedEffects(AudioSystem& audio);

// The songs, rendered on worker threads while the game starts and runs, so
// the first frame does not wait for them. The frame thread collects them.
class SongSynthesis {
public:
    // Starts rendering on this many threads: one leaves the other cores to the frame. A build
    // without threads renders one song at each AddFinished call instead.
    explicit SongSynthesis(int threads = 1);
    // Waits for the songs still rendering.
    ~SongSynthesis();
    SongSynthesis(const SongSynthesis&) = delete;
    SongSynthesis& operator=(const SongSynthesis&) = delete;
    // Adds the songs finished since the last call; true once every song is in.
    bool AddFinished(AudioSystem& audio);
    // Waits for every song still rendering and adds it.
    void AddAll(AudioSystem& audio);

private:
    std::vector<std::future<ClipRef>> pending_;
    std::vector<std::thread> workers_;
};

}  // namespace qv
