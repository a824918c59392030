// Creating, destroying and finding objects.

#include "platform/world.h"

#include <algorithm>

#include "platform/detail/asan_poison.h"

namespace qv {

// The new object comes from one of three places: the next part of a waiting tree being laid again,
// parked storage of a retired object, or a fresh allocation. The returned reference is not owning;
// the parent's children_ or the scene's roots_ holds the object.
GameObject& World::CreateObject(std::string_view name, GameObject* parent) {
    ++objectsMade_;
    Scene* scene = parent ? parent->scene_ : activeScene_.get();
    if (!laying_.empty() && laying_.back().again) {
        GameObject* part = nullptr;
        // NextKeptPart hands back ownership just for the tree's first part; later parts come
        // through part alone. If part stays null, the builder has strayed from the kept tree, and
        // the object is made below like an ordinary one.
        std::unique_ptr<GameObject> root = NextKeptPart(name, parent, scene, part);
        if (part) {
            OnObjectMade();
            // The other parts are in their places under it already.
            if (!root) return *part;
            if (parent) {
                RoomForOneMore(parent->children_);
                parent->children_.push_back(std::move(root));
            } else {
                scene->roots_.push_back(std::move(root));
                if (building()) builtRoots_.emplace_back(*part);
            }
            return *part;
        }
    }
    std::unique_ptr<GameObject> object;
    ParkedObject parked;
    if (!parkedObjects_.Take(framesEnded_, parked)) {
        object = std::make_unique<GameObject>(*this, scene, std::string(name));
        object->lifetimeToken();  // at birth, so making a handle later never allocates
    } else {
        // Must come before the placement new, or AddressSanitizer would report the constructor's
        // writes into parked memory.
        detail::UnpoisonStorage(parked.memory, sizeof(GameObject));
        // Built with an empty name, then given the parked vectors and string, so the capacity they
        // already hold is used again. The name is assigned after the old string has moved in, as
        // the move would overwrite it.
        object.reset(new (parked.memory) GameObject(*this, scene, std::string()));
        object->children_ = std::move(parked.children);
        object->components_ = std::move(parked.components);
        object->name_ = std::move(parked.name);
        RoomForName(object->name_, name.size());
        object->name_.assign(name);
        object->AdoptLifetime(std::move(parked.token));
    }
    GameObject& ref = *object;
    // On the first build of a kept tree, parts are recorded in creation order, the same order in
    // which NextKeptPart hands them out when the tree is laid again.
    if (!laying_.empty() && laying_.back().tree && !laying_.back().again) {
        KeptTree& tree = *laying_.back().tree;
        ref.keptTree_ = &tree;
        tree.parts.push_back(&ref);
    }
    OnObjectMade();
    if (parent) {
        ref.parent_ = parent;
        RoomForOneMore(parent->children_);
        parent->children_.push_back(std::move(object));
    } else {
        scene->roots_.push_back(std::move(object));
        if (building()) builtRoots_.emplace_back(ref);
    }
    return ref;
}

// BeginLaying comes before CreateObject so that the root is recorded or taken as part 0. The root
// is placed before the builder runs, so the builder sees its final position. EndLaying comes
// before FinishBuild, or objects made by activation handlers would be counted as parts of this
// tree.
GameObject& World::Create(const Template& from, const Vec3& position, const Quat& rotation, GameObject* parent) {
    ++buildDepth_;
    BeginLaying(from);
    GameObject& root = CreateObject(from.name, parent);
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    if (from.build) from.build(root);
    EndLaying();
    // CreateObject lists roots only when they have no parent, so one placed under a parent is
    // added here for FinishBuild to activate.
    if (parent) builtRoots_.emplace_back(root);
    FinishBuild();
    return root;
}

GameObject& World::Create(std::string_view templateName, const Vec3& position, const Quat& rotation,
                          GameObject* parent) {
    const Template* t = templates_.Find(templateName);
    if (!t) {
        log_.Error("No template named " + std::string(templateName));
        // An unknown name still gives the caller a valid object: it has the requested name and
        // placement, but no builder runs.
        Template named{std::string(templateName), nullptr};
        return Create(named, position, rotation, parent);
    }
    return Create(*t, position, rotation, parent);
}

GameObject& World::CreateSwitchedOff(std::string_view templateName, const Vec3& position, const Quat& rotation) {
    const Template* t = templates_.Find(templateName);
    if (!t) log_.Error("No template named " + std::string(templateName));
    ++buildDepth_;
    // Stands in for an unknown template, so that BeginLaying still pushes an entry for EndLaying
    // to pop.
    const Template none{std::string(), nullptr};
    BeginLaying(t ? *t : none);
    GameObject& root = CreateObject(t ? std::string_view(t->name) : templateName, nullptr);
    // Off before the builder runs, so the end of the build activates nothing of it.
    root.activeSelf_ = false;
    root.transform().SetPosition(position);
    root.transform().SetRotation(rotation);
    if (t && t->build) t->build(root);
    EndLaying();
    FinishBuild();
    return root;
}

// Only the outermost build activates anything. If a builder calls Create, buildDepth_ goes 1, 2,
// then back to 1, where this returns; the outer call brings it to 0 and activates the roots of
// both.
void World::FinishBuild() {
    if (--buildDepth_ > 0) return;
    // Creation handlers may create and finish builds of their own: one kept list per nesting.
    if (finishScratch_.size() <= finishDepth_) finishScratch_.emplace_back();
    std::vector<Ref<GameObject>>& roots = finishScratch_[finishDepth_++];
    // Leaves builtRoots_ empty before handlers run, so a build finished inside a handler gathers
    // its own roots and does not activate these again.
    roots.swap(builtRoots_);
    for (auto& r : roots)
        if (GameObject* o = r.get(); o && o->activeInHierarchy()) Activate(*o);
    roots.clear();
    --finishDepth_;
}

// Marks the whole subtree at once, so tag searches skip it and a later Destroy on a child returns
// early, even though the objects stay in place until DestroyNow.
void World::MarkDestroyed(GameObject& object) {
    object.destroyed_ = true;
    for (auto& c : object.children_) MarkDestroyed(*c);
}

void World::Destroy(GameObject& object) {
    if (object.destroyed_) return;
    OnTreeChanged();
    MarkDestroyed(object);
    pendingDestroy_.emplace_back(object);
}

// The object stays live and findable until a DestroyPending call sees the due time reached: at
// time 10 with a delay of 2.5, that is the first call at 12.5 or later. A delay of zero or less
// queues it right away.
void World::Destroy(GameObject& object, float delaySeconds) {
    if (delaySeconds <= 0) {
        Destroy(object);
        return;
    }
    delayedDestroy_.emplace_back(Ref<GameObject>(object), time_.time() + delaySeconds);
}

// Handlers run for the children before the object's own components, while the tree is still whole.
// Pass deactivated as true only if an ancestor's deactivation has already covered this object.
void World::RunDestroyHandlers(GameObject& object, bool deactivated) {
    // One deactivation walks the whole tree; the children need no walk of their own.
    if (!deactivated && object.activeInHierarchy()) Deactivate(object);
    for (auto& c : object.children_) RunDestroyHandlers(*c, true);
    // Goes by index and reads the size again at each turn, because the handlers called here may
    // change the component list.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        auto* b = object.components_[i]->AsBehaviour();
        if (!b) continue;
        // A disable handler may have enabled a behaviour again: it must not stay listed.
        if (b->listed_) {
            OnBehaviourDeactivated(*b);
            b->OnDisable();
        }
        StopRoutines(*b);
        CancelTimedCalls(*b);
        // A behaviour that was never created gets no OnDestroy, though its routines and timed
        // calls are still stopped above.
        if (b->created_) b->OnDestroy();
    }
}

void World::DestroyNow(GameObject& object) {
    OnTreeChanged();
    MarkDestroyed(object);
    RunDestroyHandlers(object, false);
    auto& siblings = object.Siblings();
    // Looked up after the handlers have run, since they may have changed the sibling list and
    // moved its entries.
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it != siblings.end()) {
        // Ownership is taken out before the slot is erased; erasing it first would delete the
        // object instead of passing it to Retire.
        std::unique_ptr<GameObject> doomed = std::move(*it);
        siblings.erase(it);
        Retire(std::move(doomed));
    }
}

// Delayed entries come first, so those now due join the queue and are destroyed in this same call.
// An entry whose object is already gone is simply dropped.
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
        // Handlers append to pendingDestroy_ while the batch is walked, so the two must be
        // separate lists. If destroying A makes its handler destroy B, B goes in the next round. A
        // handle whose object went earlier in the batch reads null and is skipped.
        destroyBatch_.swap(pendingDestroy_);
        for (auto& ref : destroyBatch_)
            if (GameObject* o = ref.get()) DestroyNow(*o);
        destroyBatch_.clear();
    }
    CompactPhaseLists();
}

// Destroys at once, without the queue. The list is tested afresh each time, so a root that a
// handler adds to this scene goes too.
void World::DestroyAllIn(Scene& scene) {
    while (!scene.roots_.empty()) DestroyNow(*scene.roots_.back());
    CompactPhaseLists();
}

// Moves the whole tree that holds the object, from its topmost ancestor down. Just the owning
// pointer changes lists, so the objects keep their addresses.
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
    OnTreeChanged();
    persistentScene_->roots_.push_back(std::move(moved));
}

// Visits a parent before its children, in list order. The visitor must not add or remove children
// of the objects being walked, as that would break the loop.
template <class Visit>
void World::Walk(GameObject& object, Visit& visit) {
    visit(object);
    for (auto& c : object.children_) Walk(*c, visit);
}

// The active scene comes before the persistent one, which also decides which object FindWithTag
// picks among several.
void World::VisitObjects(const std::function<void(GameObject&)>& visit) const {
    for (auto& r : activeScene_->roots_) Walk(*r, visit);
    for (auto& r : persistentScene_->roots_) Walk(*r, visit);
}

// Untagged objects are not indexed, so kUntagged on either side skips that half. This does not
// write the object's tag_; the caller does, as WaitWhole shows. Removal fills the gap with the
// last entry: taking A from A, B, C leaves C, B, so a list's order says nothing about tree order.
void World::IndexTag(GameObject& object, std::string_view from, std::string_view to) {
    if (from != kUntagged) {
        for (TaggedObjects& entry : tagIndex_) {
            if (entry.tag != from) continue;
            auto it = std::find(entry.objects.begin(), entry.objects.end(), &object);
            if (it != entry.objects.end()) {
                *it = entry.objects.back();
                entry.objects.pop_back();
            }
            break;
        }
    }
    if (to == kUntagged) return;
    for (TaggedObjects& entry : tagIndex_) {
        if (entry.tag == to) {
            entry.objects.push_back(&object);
            return;
        }
    }
    tagIndex_.push_back({std::string(to), {&object}});
}

// The index settles the common cases without a walk: no eligible object gives null, and a single
// one is returned directly.
GameObject* World::FindWithTag(std::string_view tag) const {
    const auto eligible = [](const GameObject& o) { return !o.destroyed_ && o.activeInHierarchy(); };
    GameObject* only = nullptr;
    int count = 0;
    for (const TaggedObjects& entry : tagIndex_) {
        if (entry.tag != tag) continue;
        for (GameObject* o : entry.objects)
            if (eligible(*o)) only = o, ++count;
        break;
    }
    if (count <= 1) return only;
    // Several share the tag: the first in tree order, as a walk would find it.
    GameObject* found = nullptr;
    VisitObjects([&](GameObject& o) {
        if (!found && o.tag_ == tag && eligible(o)) found = &o;
    });
    return found;
}

// Walks the scenes instead of reading the index, so the results come in tree order.
std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> found;
    VisitObjects([&](GameObject& o) {
        if (o.tag_ == tag && !o.destroyed_ && o.activeInHierarchy()) found.push_back(&o);
    });
    return found;
}

// For "A/B/C", roots named A are tried in turn, each searched for "B/C", until one has it; a path
// without a slash names the root itself. Unlike the tag searches, this does not require the root
// to be active.
GameObject* World::FindByPath(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (const Scene* scene : {activeScene_.get(), persistentScene_.get()}) {
        for (auto& r : scene->roots_) {
            if (r->name_ != rootName || r->destroyed_) continue;
            if (slash == std::string_view::npos) return r.get();
            if (GameObject* found = r->Find(path.substr(slash + 1))) return found;
        }
    }
    return nullptr;
}

// Looks at just the one object FindWithTag picks; if that has no Camera, other objects with the
// tag are not tried.
Camera* World::mainCamera() const {
    GameObject* o = FindWithTag(kMainCameraTag);
    return o ? o->GetComponent<Camera>() : nullptr;
}

}  // namespace qv
