#pragma once
// The game's sounds, made at start instead of loaded: short effects, the two
// runner voices and six looping songs. The same build always makes the same
// samples.

#include <functional>
#include <string>
#include <vector>

#include "audio/song_synthesis.h"
#include "audio/synth_blocks.h"
#include "platform/audio.h"

namespace qv {

// Effects, one-shots that start and end in silence: "coin", "shield",
// "hover", "magnet", "click", "explosion", "missile", and the runner voices
// "jump0", "slide0", "die0" (lower voice) and "jump1", "slide1", "die1" (higher).
std::vector<std::string> SynthesizedEffectNames();
// Songs, loops of 8 to 16 seconds that join without a seam: "Default",
// "RockAndRoll", "AwayAndRun", "DarkGateways", "TheInvisible", "HappyAndFun".
std::vector<std::string> SynthesizedSongNames();

// Makes one clip (mono, kSynthRate) by its name; nullptr for a name not listed above. An effect
// made by its length only costs nothing to make (songs are always rendered).
ClipRef SynthesizeClip(const std::string& name, ClipSound sound = ClipSound::Rendered);
// Makes every effect and song and adds them to the audio system under their names.
void AddSynthesizedClips(AudioSystem& audio);
// Makes the effects only (a few milliseconds): all a game without an audio
// device needs, as nothing reads a song's samples but the sound output.
void AddSynthesizedEffects(AudioSystem& audio, ClipSound sound = ClipSound::Rendered);

// The songs' renders, for a SongSynthesis to run on its workers.
std::vector<std::function<ClipRef()>> GameSongs();

}  // namespace qv
