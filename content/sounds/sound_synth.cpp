#include "content/sounds/sound_synth.h"

#include <string>
#include <thread>

#include "content/sounds/effects.h"
#include "content/sounds/songs.h"

namespace qv {

using synth::RenderSong;
using synth::SongPlan;
using synth::SongPlans;

std::vector<std::string> SynthesizedEffectNames() {
    return {"coin",  "shield", "hover", "magnet", "click", "explosion", "missile",
            "jump0", "slide0", "die0",  "jump1",  "slide1", "die1"};
}

std::vector<std::string> SynthesizedSongNames() {
    return {"Default", "RockAndRoll", "AwayAndRun", "DarkGateways", "TheInvisible", "HappyAndFun"};
}

ClipRef SynthesizeClip(const std::string& name) {
    if (ClipRef effect = synth::Effect(name)) return effect;
    for (const SongPlan& plan : SongPlans())
        if (name == plan.name) return RenderSong(plan);
    return nullptr;
}

void AddSynthesizedClips(AudioSystem& audio) {
    // The songs are most of the work and share nothing: one thread each keeps
    // the start short. Each render is deterministic, so the order is irrelevant.
    const std::vector<SongPlan> plans = SongPlans();
    std::vector<ClipRef> songs(plans.size());
    std::vector<std::thread> workers;
    workers.reserve(plans.size());
    for (size_t i = 0; i < plans.size(); ++i)
        workers.emplace_back([&plans, &songs, i] { songs[i] = RenderSong(plans[i]); });
    for (const std::string& name : SynthesizedEffectNames()) audio.AddClip(SynthesizeClip(name));
    for (std::thread& worker : workers) worker.join();
    for (ClipRef& song : songs) audio.AddClip(std::move(song));
}

}  // namespace qv