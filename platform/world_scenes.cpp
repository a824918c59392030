// The build list, scene loads and the scene that survives them.

#include "platform/world.h"

#include <algorithm>

#include "platform/store.h"

namespace qv {

// A running scene keeps going when the list is replaced, but a load already pending is an index,
// so it will pick from the new list.
void World::SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }

// The reference points into buildList_, so it holds only until SetBuildList replaces the list.
const std::string& World::SceneName(int buildIndex) const {
    static const std::string none;
    if (buildIndex < 0 || buildIndex >= sceneCount()) return none;
    return buildList_[static_cast<size_t>(buildIndex)].name;
}

// The first exact match wins: of two scenes with the same name, only the earlier can be loaded by
// name.
static int IndexOfScene(const std::vector<SceneEntry>& list, std::string_view name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.Error("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    // Only noted here; ApplyPendingSceneLoad makes the switch. A second valid request before then
    // replaces this one.
    pendingLoad_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
    int index = IndexOfScene(buildList_, name);
    if (index < 0) {
        log_.Error("No scene named " + std::string(name));
        return;
    }
    pendingLoad_ = index;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(int buildIndex) {
    auto load = std::make_shared<AsyncLoad>();
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.Error("No scene with build index " + std::to_string(buildIndex));
        // This handle is not queued, so AdvanceAsyncLoads neither moves its progress nor loads
        // anything for it.
        return load;
    }
    load->buildIndex = buildIndex;
    asyncLoads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(std::string_view name) {
    int index = IndexOfScene(buildList_, name);
    if (index < 0) {
        log_.Error("No scene named " + std::string(name));
        return std::make_shared<AsyncLoad>();
    }
    return LoadSceneAsync(index);
}

void World::AdvanceAsyncLoads() {
    // Loading takes about half a second of real time; activation waits at 0.9.
    constexpr float kLoadSeconds = 0.5f;
    for (size_t i = 0; i < asyncLoads_.size();) {
        AsyncLoad& load = *asyncLoads_[i];
        // Progress rises by 1.8 per second: a frame of 0.1 s adds 0.18, and about five such frames
        // reach the cap.
        load.progress_ = std::min(0.9f, load.progress_ + time_.unscaledDeltaTime() * 0.9f / kLoadSeconds);
        if (load.progress_ >= 0.9f && load.allowSceneActivation) {
            pendingLoad_ = load.buildIndex;
            // The handle is marked before the erase, because the list may hold the last reference
            // to it.
            load.progress_ = 1.0f;
            load.done_ = true;
            asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

void World::ApplyPendingSceneLoad() {
    if (pendingLoad_ < 0) return;
    int index = pendingLoad_;
    // Cleared first, so that a load requested while the new scene is being built stays pending
    // instead of being wiped.
    pendingLoad_ = -1;
    LoadSceneNow(index);
}

void World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.Error("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    // The index has to be checked before this point, since nothing brings the old scene's objects
    // back.
    DestroyAllIn(*activeScene_);
    store().CommitSoon();  // what the scene left behind is saved as it goes
    const SceneEntry& entry = buildList_[static_cast<size_t>(buildIndex)];
    activeScene_ = std::make_unique<Scene>(entry.name, buildIndex);
    ++buildDepth_;
    for (auto& r : activeScene_->roots_) builtRoots_.emplace_back(r.get());
    if (entry.build) entry.build(*this);
    FinishBuild();
}

}  // namespace qv
