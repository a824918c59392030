/*
 * Finds and renders the game's sounds by name. Effects are made one by one, while songs come from
 * the plans of SongPlans(), either on request or as a list of deferred renders that SongSynthesis
 * takes. AddSynthesizedClips adds the effects first, then the songs.
 */
#include "content/sounds/sound_synth.h"

#include <string>

#include "content/sounds/effects.h"
#include "content/sounds/songs.h"

namespace qv {

using synth::RenderSong;
using synth::SongPlan;
using synth::SongPlans;

std::vector<std::string> SynthesizedEffectNames() {
    return {"coin",  "shield", "hover", "magnet", "click", "explosion", "missile", "swish",
            "jump0", "slide0", "die0",  "jump1",  "slide1", "die1"};
}

std::vector<std::string> SynthesizedSongNames() {
    return {"Default", "RockAndRoll", "AwayAndRun", "DarkGateways", "TheInvisible", "HappyAndFun"};
}

ClipRef SynthesizeClip(const std::string& name, ClipSound sound) {
    // Effects are tried first, so an effect wins over a song of the same name; sound has no
    // bearing on songs.
    if (ClipRef effect = synth::Effect(name, sound)) return effect;
    for (const SongPlan& plan : SongPlans())
        if (name == plan.name) return RenderSong(plan);
    return nullptr;
}

void AddSynthesizedClips(AudioSystem& audio) {
    SongSynthesis songs(GameSongs(), static_cast<int>(SynthesizedSongNames().size()));
    AddSynthesizedEffects(audio);
    songs.AddAll(audio);
}

void AddSynthesizedEffects(AudioSystem& audio, ClipSound sound) {
    for (const std::string& name : SynthesizedEffectNames()) audio.AddClip(SynthesizeClip(name, sound));
}

std::vector<std::function<ClipRef()>> GameSongs() {
    std::vector<std::function<ClipRef()>> songs;
    // Each render holds its own copy of the plan, as the list from SongPlans() is gone once this
    // loop ends.
    for (SongPlan plan : SongPlans()) songs.push_back([plan] { return RenderSong(plan); });
    return songs;
}

}  // namespace qv
