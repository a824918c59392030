// Trees kept whole: a destroyed tree of a template kept whole (Template::keptShape) waits with
// its parts in place, and the next creation from that template runs the builder over those
// parts instead of making new ones. What its handlers added later (an obstacle, a pickup row)
// goes as any destroyed object does; each part is reset as a new object would be, and each
// component is ended and made anew in its own storage, so the tree laid again is in every way
// one just built, only without the making and retiring of every part.
//
// A waiting tree's parts are ended for everyone else: handles to them read empty, their tags
// and colliders are gone from the world's lists, their handlers ran as for any destroyed object.
// Like kept storage, a tree is laid again oldest first and never in the frame it began to wait.

#include <algorithm>

#include "platform/animator_component.h"
#include "platform/assert.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace qv {

namespace {
// Handles made to the old object or component read empty from now on.
void EndHandles(const std::shared_ptr<Object::Lifetime>& token) {
    if (token) ++token->generation;
}
}  // namespace

size_t World::waitingTrees() const {
    size_t count = 0;
    for (const ReuseQueue<KeptTree*>& queue : waitingTrees_) count += queue.size();
    return count;
}

void World::BeginLaying(const Template& from) {
    // A template built inside a kept one's builder would come back elsewhere among its parts.
    if (!laying_.empty() && laying_.back().tree) laying_.back().tree->sound = false;
    const int shape = from.keptShapeId;
    if (shape < 0) {
        laying_.push_back({});
        return;
    }
    if (static_cast<size_t>(shape) >= waitingTrees_.size()) {
        waitingTrees_.resize(static_cast<size_t>(shape) + 1);
        shapeParts_.resize(static_cast<size_t>(shape) + 1);
        shapeLaidAt_.resize(static_cast<size_t>(shape) + 1);
    }
    shapeLaidAt_[static_cast<size_t>(shape)] = framesEnded_;
    KeptTree* waiting = nullptr;
    if (waitingTrees_[static_cast<size_t>(shape)].Take(framesEnded_, waiting)) {
        laying_.push_back({waiting, 0, true});
        return;
    }
    // Made new: a tree of a shape no longer laid gives its storage (one level's buildings
    // are not the next level's).
    DissolveWaitingTree(shape);
    KeptTree* record = nullptr;
    if (!freeKeptTrees_.empty()) {
        record = freeKeptTrees_.back();
        freeKeptTrees_.pop_back();
    } else {
        record = keptTrees_.emplace_back(std::make_unique<KeptTree>()).get();
    }
    record->shape = shape;
    record->sound = true;
    laying_.push_back({record, 0, false});
}

void World::EndLaying() {
    const Laying laying = laying_.back();
    laying_.pop_back();
    KeptTree* tree = laying.tree;
    if (!tree) return;
    if (!laying.again) {
        tree->componentCounts.clear();
        for (const GameObject* part : tree->parts) tree->componentCounts.push_back(part->components_.size());
        shapeParts_[static_cast<size_t>(tree->shape)] = tree->parts.size();
        return;
    }
    // A builder that made less than the tree holds broke its promise: what it did not make
    // again is switched off and the tree goes as any other when destroyed.
    QV_ASSERT(laying.next == tree->parts.size(), "a template kept whole built fewer objects than before");
    if (laying.next != tree->parts.size()) tree->sound = false;
    for (size_t i = 0; i < tree->parts.size(); ++i) {
        GameObject& part = *tree->parts[i];
        if (i >= laying.next) part.activeSelf_ = false;
        if (part.relaying_ && part.relayComponentAt_ != tree->componentCounts[i]) {
            QV_ASSERT(false, "a template kept whole built fewer components than before");
            tree->sound = false;
            // The old components the builder did not make again end here.
            while (part.components_.size() > part.relayComponentAt_) {
                std::unique_ptr<Component> old = std::move(part.components_.back());
                part.components_.pop_back();
                RetireComponent(std::move(old));
            }
        }
        part.relaying_ = false;
    }
}

std::unique_ptr<GameObject> World::NextKeptPart(std::string_view name, GameObject* parent, Scene* scene,
                                                GameObject*& made) {
    Laying& laying = laying_.back();
    KeptTree& tree = *laying.tree;
    made = nullptr;
    if (laying.next >= tree.parts.size()) {
        QV_ASSERT(false, "a template kept whole built more objects than before");
        tree.sound = false;
        return nullptr;
    }
    GameObject& part = *tree.parts[laying.next];
    std::unique_ptr<GameObject> root;
    if (laying.next == 0) {
        root = std::move(tree.waiting);
        part.parent_ = parent;
    } else if (part.parent_ != parent) {
        QV_ASSERT(false, "a template kept whole built its objects under other parents");
        tree.sound = false;
        return nullptr;
    }
    ++laying.next;
    // As the constructor leaves a new object; the tag went when the tree began to wait.
    if (part.name_ != name) part.name_.assign(name);
    part.scene_ = scene;
    part.layer_ = 0;
    part.drawnOnly_ = false;
    part.activeSelf_ = true;
    part.destroyed_ = false;
    part.mayHoldBody_ = false;
    part.relaying_ = true;
    part.relayComponentAt_ = 0;
    Transform& t = part.transform_;
    t.localPosition_ = Vec3();
    t.localRotation_ = Quat::Identity();
    t.localScale_ = Vec3::One();
    t.worldStale_ = true;
    made = &part;
    return root;
}

ComponentStorage World::TakeKeptComponent(GameObject& part, const std::type_info& type) {
    std::unique_ptr<Component>& slot = part.components_[part.relayComponentAt_];
    if (typeid(*slot) != type) {
        QV_ASSERT(false, "a template kept whole built its components in another order");
        if (part.keptTree_) part.keptTree_->sound = false;
        part.relaying_ = false;
        return {};
    }
    Component* old = slot.release();
    void* memory = dynamic_cast<void*>(old);  // a component with several bases may not start there
    ComponentStorage storage{memory, old->RetireLifetime(), static_cast<int>(part.relayComponentAt_)};
    old->~Component();
    return storage;
}

void World::PartMoved(GameObject& part) {
    KeptTree* tree = part.keptTree_;
    if (tree && tree->parts.front() != &part) tree->sound = false;
}

bool World::WaitWhole(std::unique_ptr<GameObject>& object) {
    GameObject& root = *object;
    KeptTree* tree = root.keptTree_;
    if (!tree) return false;
    if (tree->parts.front() != &root) {
        // A part destroyed alone: its tree is no longer the one the template builds.
        tree->sound = false;
        std::replace(tree->parts.begin(), tree->parts.end(), &root, static_cast<GameObject*>(nullptr));
        root.keptTree_ = nullptr;
        return false;
    }
    if (!tree->sound) {
        ReleaseKeptTree(*tree);
        return false;
    }
    // Children first, as a destroyed tree ends: what came after the build goes as usual.
    for (size_t i = tree->parts.size(); i-- > 0;) {
        GameObject& part = *tree->parts[i];
        for (size_t c = part.children_.size(); c-- > 0;) {
            if (part.children_[c]->keptTree_ == tree) continue;
            std::unique_ptr<GameObject> added = std::move(part.children_[c]);
            part.children_.erase(part.children_.begin() + static_cast<std::ptrdiff_t>(c));
            Retire(std::move(added));
        }
        while (part.components_.size() > tree->componentCounts[i]) {
            std::unique_ptr<Component> added = std::move(part.components_.back());
            part.components_.pop_back();
            RetireComponent(std::move(added));
        }
        for (size_t k = part.components_.size(); k-- > 0;) {
            Component& component = *part.components_[k];
            // Out of the world's lists as a destroyed one would be; made anew when laid again.
            if (component.isCollider_) physics_.Unregister(static_cast<Collider&>(component));
            if (component.isAnimator_) UnregisterAnimator(static_cast<Animator&>(component));
            EndHandles(component.lifetime_);
        }
        // Most parts carry no tag: they need neither the index nor the string written again.
        if (part.tag_ != kUntagged) {
            IndexTag(part, part.tag_, kUntagged);
            part.tag_ = kUntagged;
        }
        EndHandles(part.lifetime_);
    }
    root.parent_ = nullptr;
    tree->waiting = std::move(object);
    waitingTrees_[static_cast<size_t>(tree->shape)].Park(tree, framesEnded_);
    return true;
}

void World::ReleaseKeptTree(KeptTree& tree) {
    for (GameObject* part : tree.parts)
        if (part && part->keptTree_ == &tree) part->keptTree_ = nullptr;
    tree.parts.clear();
    tree.componentCounts.clear();
    tree.shape = -1;
    freeKeptTrees_.push_back(&tree);
}

void World::DissolveWaitingTree(int shape) {
    // Only trees of shapes not laid for a second (a level passed, a kind of turn not chosen
    // lately), about the size of the one to make, until they give as many parts: retiring a
    // chunk's worth of parts for one building would make this frame the heaviest of all, and
    // shapes laid all the time would only take each other's trees. A shape never made yet: no guess.
    constexpr uint64_t kShapeIdleFrames = 60;
    const size_t needed = shapeParts_[static_cast<size_t>(shape)];
    size_t freed = 0;
    while (freed < needed) {
        size_t oldest = waitingTrees_.size();
        uint64_t oldestAt = framesEnded_;
        for (size_t s = 0; s < waitingTrees_.size(); ++s) {
            uint64_t at = 0;
            if (static_cast<int>(s) != shape && shapeParts_[s] <= 2 * needed &&
                framesEnded_ - shapeLaidAt_[s] >= kShapeIdleFrames && waitingTrees_[s].OldestParkedAt(at) && at < oldestAt)
                oldest = s, oldestAt = at;
        }
        KeptTree* tree = nullptr;
        if (oldest == waitingTrees_.size() || !waitingTrees_[oldest].Take(framesEnded_, tree)) return;
        freed += tree->parts.size();
        std::unique_ptr<GameObject> root = std::move(tree->waiting);
        ReleaseKeptTree(*tree);
        // Its parts ended frames ago: no handler of this frame can still hold one.
        dissolving_ = true;
        Retire(std::move(root));
        dissolving_ = false;
    }
}

void World::FreeWaitingTrees() {
    for (ReuseQueue<KeptTree*>& queue : waitingTrees_) queue.Clear();
    waitingTrees_.clear();
    for (auto& tree : keptTrees_) {
        for (GameObject* part : tree->parts)
            if (part) part->keptTree_ = nullptr;
        tree->waiting.reset();
    }
    keptTrees_.clear();
    freeKeptTrees_.clear();
}

}  // namespace qv
