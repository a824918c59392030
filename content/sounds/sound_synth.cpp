#include "content/sounds/sound_synth.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include <string>
#include <thread>

#include "content/sounds/effects.h"
#include "content/sounds/songs.h"
#include "platform/threads.h"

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
    SongSynthesis songs(static_cast<int>(SynthesizedSongNames().size()));
    AddSynthesizedEffects(audio);
    songs.AddAll(audio);
}

void AddSynthesizedEffects(AudioSystem& audio) {
    for (const std::string& name : SynthesizedEffectNames()) audio.AddClip(SynthesizeClip(name));
}

SongSynthesis::SongSynthesis(int threads) {
    std::vector<SongPlan> plans = SongPlans();
    if constexpr (!kHasThreads) {
        // No threads: each song renders on the game's thread when it is taken.
        for (SongPlan& plan : plans)
            pending_.push_back(std::async(std::launch::deferred, [plan] { return RenderSong(plan); }));
        return;
    }
    std::vector<std::promise<ClipRef>> promises(plans.size());
    for (auto& promise : promises) pending_.push_back(promise.get_future());
    // Song i goes to worker i % threads; each worker renders its share in order.
    auto shared = std::make_shared<std::pair<std::vector<SongPlan>, std::vector<std::promise<ClipRef>>>>(
        std::move(plans), std::move(promises));
    const size_t count = shared->first.size();
    const size_t workers = std::clamp<size_t>(static_cast<size_t>(std::max(threads, 1)), 1, std::max<size_t>(count, 1));
    for (size_t w = 0; w < workers; ++w)
        workers_.emplace_back([shared, w, workers, count] {
            for (size_t i = w; i < count; i += workers) shared->second[i].set_value(RenderSong(shared->first[i]));
        });
}

SongSynthesis::~SongSynthesis() {
    for (std::thread& worker : workers_) worker.join();
}

void SongSynthesis::AddAll(AudioSystem& audio) {
    for (auto& song : pending_)
        if (song.valid()) audio.AddClip(song.get());
}

bool SongSynthesis::AddFinished(AudioSystem& audio) {
    bool all = true;
    bool renderedHere = false;
    for (auto& song : pending_) {
        if (!song.valid()) continue;
        const std::future_status status = song.wait_for(std::chrono::seconds(0));
        if (status == std::future_status::deferred && !renderedHere) {
            renderedHere = true;  // one song a call: a frame pays for one
            audio.AddClip(song.get());
            continue;
        }
        if (status != std::future_status::ready) {
            all = false;
            continue;
        }
        audio.AddClip(song.get());
    }
    return all;
}

}  // namespace qv