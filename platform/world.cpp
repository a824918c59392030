#include "platform/world.h"

#include <algorithm>

#include "platform/animator_component.h"
#include "platform/store.h"

namespace qv {

World::World(uint64_t seed) : store_(std::make_unique<Store>(Store::InMemory(log_))), random_(seed) {
    activeScene_ = std::make_unique<Scene>("", -1);
    persistentScene_ = std::make_unique<Scene>("KeptAcrossLoads", -1);
}

World::~World() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    DestroyAllIn(*activeScene_);
    DestroyAllIn(*persistentScene_);
}

void World::OpenStore(const std::filesystem::path& file) { store_ = std::make_unique<Store>(file, log_); }

// ---- The frame --------------------------------------------------------------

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
    // 4. This frame's input.
    input_.BeginFrame();
    // 5. Per-frame handlers.
    RunPhase(Phase::Frame);
    // 6. Due timed calls, then routines waiting on time, a frame or a condition.
    RunTimedCalls();
    ResumeRoutines(false);
    // 7. Animators.
    AdvanceAnimators();
    // 8. After-frame handlers.
    RunPhase(Phase::AfterFrame);
    // 9. Render, then routines waiting for the end of the frame.
    if (renderHook_) renderHook_();
    ResumeRoutines(true);
    // 10. Deferred destruction.
    DestroyPending();
}

void World::RunStartUps() {
    while (!pendingStart_.empty()) {
        std::vector<Ref<Behaviour>> batch;
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Behaviour* b = ref.get();
            if (!b || !b->listed_ || b->started_) continue;
            b->started_ = true;
            b->OnStart();
        }
    }
}

void World::RunPhase(Phase phase) {
    auto& list = phaseLists_[static_cast<size_t>(phase)];
    // Behaviours added during the phase wait for the next frame.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_) continue;
        switch (phase) {
            case Phase::Frame: b->OnFrame(); break;
            case Phase::AfterFrame: b->OnAfterFrame(); break;
            case Phase::FixedStep: b->OnFixedStep(); break;
            case Phase::Count: break;
        }
    }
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

// ---- Activation ---------------------------------------------------------------

void World::OnBehaviourActivated(Behaviour& b) {
    if (b.listed_) return;
    b.listed_ = true;
    for (size_t p = 0; p < static_cast<size_t>(Phase::Count); ++p) {
        if (!(b.phaseMask_ & (1u << p))) continue;
        b.phaseSlot_[p] = static_cast<int>(phaseLists_[p].size());
        phaseLists_[p].push_back(&b);
    }
    if (!b.started_) pendingStart_.push_back(Ref<Behaviour>(b));
}

void World::OnBehaviourDeactivated(Behaviour& b) {
    if (!b.listed_) return;
    b.listed_ = false;
    for (size_t p = 0; p < static_cast<size_t>(Phase::Count); ++p) {
        int slot = b.phaseSlot_[p];
        if (slot < 0) continue;
        phaseLists_[p][static_cast<size_t>(slot)] = nullptr;
        b.phaseSlot_[p] = -1;
        phaseListsDirty_ = true;
    }
}

void World::ActivateBehaviour(Behaviour& b) {
    Ref<Behaviour> alive(b);
    if (!b.created_) {
        b.created_ = true;
        b.OnCreate();
    }
    if (alive && b.enabled_ && !b.listed_ && b.gameObject().activeInHierarchy() && !b.gameObject().destroyed()) {
        OnBehaviourActivated(b);
        b.OnEnable();
    }
}

void World::Activate(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    Ref<GameObject> alive(root);
    for (size_t i = 0; i < root.components_.size() && alive; ++i) {
        auto* b = dynamic_cast<Behaviour*>(root.components_[i].get());
        if (b && (!b->created_ || (b->enabled_ && !b->listed_))) ActivateBehaviour(*b);
        if (!alive || !root.activeInHierarchy()) return;  // a handler turned the tree off
    }
    std::vector<Ref<GameObject>> children;
    for (auto& c : root.children_) children.emplace_back(c.get());
    for (auto& c : children)
        if (GameObject* child = c.get(); child && child->parent_ == &root && child->activeSelf_) Activate(*child);
}

void World::Deactivate(GameObject& root) {
    std::vector<Ref<GameObject>> children;
    for (auto& c : root.children_) children.emplace_back(c.get());
    for (auto& c : children)
        if (GameObject* child = c.get(); child && child->activeSelf_) Deactivate(*child);
    for (size_t i = 0; i < root.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(root.components_[i].get());
        if (!b) continue;
        StopRoutines(*b);
        if (b->listed_) {
            OnBehaviourDeactivated(*b);
            b->OnDisable();
        }
    }
}

// ---- Objects ------------------------------------------------------------------

GameObject& World::CreateObject(const std::string& name, GameObject* parent) {
    Scene* scene = parent ? parent->scene_ : activeScene_.get();
    auto object = std::make_unique<GameObject>(*this, scene, name);
    GameObject& ref = *object;
    if (parent) {
        ref.parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        scene->roots_.push_back(std::move(object));
        if (building()) builtRoots_.emplace_back(ref);
    }
    return ref;
}

GameObject& World::Create(const Template& from, const Vec3& position, const Quat& rotation, GameObject* parent) {
    ++buildDepth_;
    GameObject& root = CreateObject(from.name, parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    if (from.build) from.build(root);
    if (parent) builtRoots_.emplace_back(root);
    FinishBuild();
    return root;
}

GameObject& World::Create(const std::string& templateName, const Vec3& position, const Quat& rotation,
                          GameObject* parent) {
    const Template* t = templates_.Find(templateName);
    if (!t) {
        log_.Error("No template named " + templateName);
        Template named{templateName, nullptr};
        return Create(named, position, rotation, parent);
    }
    return Create(*t, position, rotation, parent);
}

void World::FinishBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Ref<GameObject>> roots;
    roots.swap(builtRoots_);
    for (auto& r : roots)
        if (GameObject* o = r.get(); o && o->activeInHierarchy()) Activate(*o);
}

void World::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (auto& c : object.children_) MarkDestroyed(*c);
}

void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    MarkDestroyed(object);
    pendingDestroy_.emplace_back(object);
}

void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    delayedDestroy_.emplace_back(Ref<GameObject>(object), time_.time() + delaySeconds);
}

void World::RunDestroyHandlers(GameObject& object) {
    if (object.activeInHierarchy()) Deactivate(object);
    for (auto& c : object.children_) RunDestroyHandlers(*c);
    for (size_t i = 0; i < object.components_.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object.components_[i].get());
        if (!b) continue;
        StopRoutines(*b);
        CancelTimedCalls(*b);
        if (b->created_) b->OnDestroy();
    }
}

void World::DestroyNow(GameObject& object) {
    MarkDestroyed(object);
    RunDestroyHandlers(object);
    auto& siblings = object.Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        std::unique_ptr<GameObject> doomed = std::move(*it);
        siblings.erase(it);
    }
}

void World::DestroyPending() {
    for (size_t i = 0; i < delayedDestroy_.size();) {
        auto& [ref, dueAt] = delayedDestroy_[i];
        if (!ref || time_.time() >= dueAt) {
            if (GameObject* o = ref.get()) Destroy(*o);
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Destroy handlers may destroy more; run until nothing is left.
    while (!pendingDestroy_.empty()) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(pendingDestroy_);
        for (auto& ref : batch)
            if (GameObject* o = ref.get()) DestroyNow(*o);
    }
    CompactPhaseLists();
}

void World::DestroyAllIn(Scene& scene) {
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    CompactPhaseLists();
}

void World::KeepAcrossLoads(GameObject& object) {
    GameObject* root = &object;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == persistentScene_.get()) return;
    auto& roots = root->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == root; });
    if (it == roots.end()) return;
    std::unique_ptr<GameObject> moved = std::move(*it);
    roots.erase(it);
    moved->SetScene(persistentScene_.get());
    persistentScene_->roots_.push_back(std::move(moved));
}

void World::VisitObjects(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (auto& c : o.children_) walk(*c);
    };
    for (auto& r : activeScene_->roots_) walk(*r);
    for (auto& r : persistentScene_->roots_) walk(*r);
}

GameObject* World::FindWithTag(const std::string& tag) const {
    GameObject* found = nullptr;
    VisitObjects([&](GameObject& o) {
        if (!found && o.tag_ == tag && !o.destroyed_ && o.activeInHierarchy()) found = &o;
    });
    return found;
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
    std::vector<GameObject*> found;
    VisitObjects([&](GameObject& o) {
        if (o.tag_ == tag && !o.destroyed_ && o.activeInHierarchy()) found.push_back(&o);
    });
    return found;
}

GameObject* World::FindByPath(const std::string& path) const {
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (auto& r : scene->roots_) {
            if (r->name_ != rootName || r->destroyed_) continue;
            if (slash == std::string::npos) return r.get();
            if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

Camera* World::mainCamera() const {
    GameObject* o = FindWithTag("MainCamera");
    return o ? o->GetComponent<Camera>() : nullptr;
}

// ---- Scenes -------------------------------------------------------------------

void World::SetBuildList(std::vector<SceneEntry> scenes) { buildList_ = std::move(scenes); }

const std::string& World::SceneName(int buildIndex) const {
    static const std::string none;
    if (buildIndex < 0 || buildIndex >= sceneCount()) return none;
    return buildList_[static_cast<size_t>(buildIndex)].name;
}

static int IndexOfScene(const std::vector<SceneEntry>& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

void World::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.Error("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    pendingLoad_ = buildIndex;
}

void World::LoadScene(const std::string& name) {
    int index = IndexOfScene(buildList_, name);
    if (index < 0) {
        log_.Error("No scene named " + name);
        return;
    }
    pendingLoad_ = index;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(int buildIndex) {
    auto load = std::make_shared<AsyncLoad>();
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.Error("No scene with build index " + std::to_string(buildIndex));
        return load;
    }
    load->buildIndex = buildIndex;
    asyncLoads_.push_back(load);
    return load;
}

std::shared_ptr<AsyncLoad> World::LoadSceneAsync(const std::string& name) {
    int index = IndexOfScene(buildList_, name);
    if (index < 0) {
        log_.Error("No scene named " + name);
        return std::make_shared<AsyncLoad>();
    }
    return LoadSceneAsync(index);
}

void World::AdvanceAsyncLoads() {
    // Loading takes about half a second of real time; activation waits at 0.9.
    constexpr float kLoadSeconds = 0.5f;
    for (size_t i = 0; i < asyncLoads_.size();) {
        AsyncLoad& load = *asyncLoads_[i];
        load.progress_ = std::min(0.9f, load.progress_ + time_.unscaledDeltaTime() * 0.9f / kLoadSeconds);
        if (load.progress_ >= 0.9f && load.allowSceneActivation) {
            pendingLoad_ = load.buildIndex;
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
    pendingLoad_ = -1;
    LoadSceneNow(index);
}

void World::LoadSceneNow(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount()) {
        log_.Error("No scene with build index " + std::to_string(buildIndex));
        return;
    }
    DestroyAllIn(*activeScene_);
    const SceneEntry& entry = buildList_[static_cast<size_t>(buildIndex)];
    activeScene_ = std::make_unique<Scene>(entry.name, buildIndex);
    ++buildDepth_;
    for (auto& r : activeScene_->roots_) builtRoots_.emplace_back(r.get());
    if (entry.build) entry.build(*this);
    FinishBuild();
}

// ---- Timed calls and routines ---------------------------------------------------

void World::AddTimedCall(Behaviour& owner, std::function<void()> call, float delaySeconds) {
    timedCalls_.push_back({Ref<Behaviour>(owner), time_.time() + std::max(0.0f, delaySeconds), std::move(call)});
}

void World::CancelTimedCalls(const Behaviour& owner) {
    for (auto& c : timedCalls_)
        if (c.owner.get() == &owner) c.owner.reset();
}

bool World::HasTimedCalls(const Behaviour& owner) const {
    for (auto& c : timedCalls_)
        if (c.owner.get() == &owner) return true;
    return false;
}

void World::RunTimedCalls() {
    std::vector<TimedCall> due;
    for (size_t i = 0; i < timedCalls_.size();) {
        if (!timedCalls_[i].owner) {
            timedCalls_.erase(timedCalls_.begin() + static_cast<long>(i));
        } else if (timedCalls_[i].dueAt <= time_.time()) {
            due.push_back(std::move(timedCalls_[i]));
            timedCalls_.erase(timedCalls_.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const TimedCall& a, const TimedCall& b) { return a.dueAt < b.dueAt; });
    for (auto& call : due)
        if (call.owner) call.call();
}

void World::AddRoutine(Behaviour& owner, Routine routine) {
    if (!routine.valid()) return;
    if (!owner.gameObject().activeInHierarchy() || owner.gameObject().destroyed()) {
        log_.Warning("Routine not started: its object is inactive", owner.gameObject().name());
        return;  // the routine's frame is freed by Routine's destructor
    }
    RunningRoutine running{Ref<Behaviour>(owner), routine.Release()};
    if (Step(running)) routines_.push_back(running);
}

bool World::Step(RunningRoutine& routine) {
    auto& promise = routine.handle.promise();
    promise.wait = WaitKind::None;
    routine.handle.resume();
    if (routine.handle.done()) {
        routine.handle.destroy();
        routine.handle = {};
        return false;
    }
    if (promise.wait == WaitKind::Seconds) promise.resumeAt = time_.time() + promise.seconds;
    if (promise.wait == WaitKind::NextFrame) promise.frameAsked = time_.frameCount();
    return true;
}

void World::StopRoutines(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r.owner.get() == &owner) r.stopped = true;
}

void World::StopRoutinesOf(const GameObject& object) {
    for (auto& r : routines_)
        if (Behaviour* b = r.owner.get(); b && &b->gameObject() == &object) r.stopped = true;
}

void World::ResumeRoutines(bool endOfFrame) {
    // Routines started while resuming wait for the next pass.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RunningRoutine& r = routines_[i];
        if (!r.handle) continue;
        Behaviour* owner = r.owner.get();
        if (r.stopped || !owner || !owner->gameObject().activeInHierarchy()) {
            r.handle.destroy();
            r.handle = {};
            continue;
        }
        auto& p = r.handle.promise();
        bool ready = false;
        switch (p.wait) {
            case WaitKind::None: ready = !endOfFrame; break;
            case WaitKind::Seconds: ready = !endOfFrame && time_.time() >= p.resumeAt - 1e-9; break;
            case WaitKind::NextFrame: ready = !endOfFrame && time_.frameCount() > p.frameAsked; break;
            case WaitKind::EndOfFrame: ready = endOfFrame; break;
            case WaitKind::Condition: ready = !endOfFrame && (!p.condition || p.condition()); break;
        }
        if (!ready) continue;
        RunningRoutine copy = r;  // Step may grow routines_ and move r
        bool alive = Step(copy);
        routines_[i].handle = alive ? copy.handle : Routine::Handle{};
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
                    routines_.end());
}

// ---- Animators --------------------------------------------------------------------

void World::RegisterAnimator(Animator& animator) { animators_.push_back(&animator); }

void World::UnregisterAnimator(Animator& animator) {
    animators_.erase(std::remove(animators_.begin(), animators_.end(), &animator), animators_.end());
}

void World::AdvanceAnimators() {
    float dt = time_.deltaTime();
    for (Animator* a : animators_)
        if (a->gameObject().activeInHierarchy() && a->enabled) a->controller().Advance(dt);
}

}  // namespace qv
