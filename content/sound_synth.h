#pragma once
// The game's sounds, made at start instead of loaded: short effects, the two
// runner voices and six looping songs. The same build always makes the same
// samples.

#include <string>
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
// With songsInBackground the songs are still being made when this returns and join the clips
// over the next frames; otherwise every clip is there.
void AddSynthesizedClips(AudioSystem& audio, bool songsInBackground = false);

}  // namespace qv
