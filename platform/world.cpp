// The world's life and its frame: the one function that runs a frame, phase by phase.

#include "platform/world.h"

#include <algorithm>

#include "platform/animator_component.h"
#include "platform/assert.h"
#include "platform/store.h"

namespace qv {

World::World(uint64_t seed)
    : store_(std::make_unique<Store>(Store::InMemory(log_))),
      sessionSeed_(seed),
      seed_(seed),
      random_(seed),
      cosmeticRandom_(Random::StreamSeed(seed, Random::kCosmeticStream)) {
    activeScene_ = std::make_unique<Scene>("", -1);
    persistentScene_ = std::make_unique<Scene>("KeptAcrossLoads", -1);
}

World::~World() {
    auto freeRoutines = [this] {
        for (auto& r : routines_)
            if (r.handle) r.handle.destroy();
        routines_.clear();
    };
    freeRoutines();
    DestroyAllIn(*activeScene_);
    DestroyAllIn(*persistentScene_);
    freeRoutines();  // destroy handlers may have started some
    FreeRecycledStorage();
}

void World::SetRunSeed(uint64_t seed) {
    seed_ = seed;
    random_.Seed(seed);
    cosmeticRandom_.Seed(Random::StreamSeed(seed, Random::kCosmeticStream));
}

void World::OpenStore(const std::filesystem::path& file) { store_ = std::make_unique<Store>(file, log_); }

void World::Frame(double realSeconds) {
    int fixedSteps = time_.BeginFrame(realSeconds);
    audio_.Advance(time_.unscaledDeltaTime());

    // 1. A scene load asked for during the previous frame.
    AdvanceAsyncLoads();
    ApplyPendingSceneLoad();
    // 2. Start-up of behaviours that have not started (and of what they create).
    RunStartUps();
    // 3. Fixed steps, each followed by trigger detection.
    RunFixedSteps(fixedSteps);
    // 4. This frame's input, then the widget clicks that came with it.
    input_.BeginFrame();
    widgetActions_.RunQueued();
    // 5. Per-frame handlers.
    RunPhase(Phase::Frame);
    // 6. Due timed calls, then routines waiting on time, a frame or a condition.
    RunTimedCalls();
    ResumeRoutines(false);
    // 7. Animators.
    AdvanceAnimators();
    // 8. After-frame handlers.
    RunPhase(Phase::AfterFrame);
    // 9. Render: the frame's picture is taken once, for the window to draw and the flight
    //    recorder to keep (headless, without either, takes none); then routines waiting for the
    //    end of the frame.
    if (renderHook_ || flightRecorder_.WantsFrame(time_.time())) {
        TakeDrawList();
        flightRecorder_.Capture(*this, drawList_);
        if (renderHook_) renderHook_();
    }
    ResumeRoutines(true);
    // 10. Deferred destruction.
    DestroyPending();
    // 11. The saved progress written since the last second of play goes to disk in one commit.
    CommitSavedProgress();
    ++framesEnded_;
}

void World::CommitSavedProgress() {
    constexpr double kCommitEvery = 1.0;  // seconds of play, paused or not
    if (time_.unscaledTime() < nextCommitAt_) return;
    store_->CommitSoon();
    nextCommitAt_ = time_.unscaledTime() + kCommitEvery;
}

void World::RunStartUps() {
    // Two lists that swap, so neither goes back to the heap once grown.
    while (!pendingStart_.empty()) {
        startBatch_.swap(pendingStart_);
        for (auto& ref : startBatch_) {
            Behaviour* b = ref.get();
            if (!b || !b->listed_ || b->started_) continue;
            b->started_ = true;
            b->OnStart();
        }
        startBatch_.clear();
    }
}

void World::RunPhase(Phase phase) {
    auto& list = phaseLists_[static_cast<size_t>(phase)];
    // Behaviours added during the phase wait for the next frame.
    const size_t count = list.size();
    QV_ASSERT(!walkingPhaseList_, "a phase ran inside another phase");
    walkingPhaseList_ = true;
    // One walk per phase, so that the phase is not told apart again for each behaviour.
    const auto walk = [&](auto handle) {
        for (size_t i = 0; i < count; ++i) {
            QV_ASSERT(list.size() >= count, "a phase list shrank while it was walked");
            Behaviour* b = list[i];
            if (!b || !b->started_) continue;
            handle(*b);
        }
    };
    switch (phase) {
        case Phase::Frame: walk([](Behaviour& b) { b.OnFrame(); }); break;
        case Phase::AfterFrame: walk([](Behaviour& b) { b.OnAfterFrame(); }); break;
        case Phase::FixedStep: walk([](Behaviour& b) { b.OnFixedStep(); }); break;
        case Phase::Count: break;
    }
    walkingPhaseList_ = false;
    CompactPhaseLists();
}

void World::RunFixedSteps(int steps) {
    for (int i = 0; i < steps; ++i) {
        time_.SetInFixedStep(true);
        RunPhase(Phase::FixedStep);
        time_.SetInFixedStep(false);
        physics_.DetectTriggers(*this);
    }
}

void World::CompactPhaseLists() {
    QV_ASSERT(!walkingPhaseList_, "a phase list compacted while it was walked");
    if (!phaseListsDirty_) return;
    phaseListsDirty_ = false;
    for (size_t p = 0; p < static_cast<size_t>(Phase::Count); ++p) {
        auto& list = phaseLists_[p];
        size_t out = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i]) continue;
            list[i]->phaseSlot_[p] = static_cast<int>(out);
            list[out++] = list[i];
        }
        list.resize(out);
    }
}

void World::RegisterAnimator(Animator& animator) {
    QV_ASSERT(!walkingAnimators_, "an animator added while the animators advance");
    animators_.push_back(&animator);
}

void World::UnregisterAnimator(Animator& animator) {
    QV_ASSERT(!walkingAnimators_, "an animator removed while the animators advance");
    animators_.erase(std::remove(animators_.begin(), animators_.end(), &animator), animators_.end());
}

void World::AdvanceAnimators() {
    float dt = time_.deltaTime();
    walkingAnimators_ = true;
    for (Animator* a : animators_)
        if (a->gameObject().activeInHierarchy() && a->enabled) a->controller().Advance(dt);
    walkingAnimators_ = false;
}

}  // namespace qv
