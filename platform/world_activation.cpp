// Creation, enable and disable handlers as objects and behaviours come and go.

#include "platform/world.h"

namespace qv {

// Switches behaviours on and off along with their trees of objects, and keeps the phase lists that
// the frame walks in step with that. Activate goes parent first through creation and enable
// handlers; Deactivate goes children first, stopping routines and running disable handlers. Both
// walk children through handles held in a list borrowed for that depth, because handlers can
// change the tree meanwhile.
World::ChildSnapshot::ChildSnapshot(World& world, const GameObject& parent) : world_(world) {
    if (world_.childScratch_.size() <= world_.childScratchDepth_) world_.childScratch_.emplace_back();
    list_ = &world_.childScratch_[world_.childScratchDepth_++];
    for (auto& c : parent.children_) list_->emplace_back(c.get());
}

// Snapshots must end in the reverse order they were made, as nested calls do. The emptied list
// keeps its buffer.
World::ChildSnapshot::~ChildSnapshot() {
    list_->clear();
    --world_.childScratchDepth_;
}

void World::OnBehaviourActivated(Behaviour& b) {
    if (b.listed_) return;
    b.listed_ = true;
    for (size_t p = 0; p < static_cast<size_t>(Phase::Count); ++p) {
        if (!(b.phaseMask_ & (1u << p))) continue;
        b.phaseSlot_[p] = static_cast<int>(phaseLists_[p].size());
        phaseLists_[p].push_back(&b);
    }
    // Switched off and on again before its start, a behaviour is queued twice; RunStartUps skips
    // the second entry because started_ is set by then.
    if (!b.started_) pendingStart_.push_back(Ref<Behaviour>(b));
}

void World::OnBehaviourDeactivated(Behaviour& b) {
    if (!b.listed_) return;
    b.listed_ = false;
    for (size_t p = 0; p < static_cast<size_t>(Phase::Count); ++p) {
        int slot = b.phaseSlot_[p];
        if (slot < 0) continue;
        // The slot is emptied, not erased, since a phase may be walking this list;
        // CompactPhaseLists closes the gap later.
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
    // OnCreate may have destroyed, disabled or already listed the behaviour, so everything is
    // checked again.
    if (alive && b.enabled_ && !b.listed_ && b.gameObject().activeInHierarchy() && !b.gameObject().destroyed()) {
        OnBehaviourActivated(b);
        b.OnEnable();
    }
}

void World::Activate(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    Ref<GameObject> alive(root);
    // The size is read anew each turn because a handler may add components.
    for (size_t i = 0; i < root.components_.size() && alive; ++i) {
        auto* b = root.components_[i]->AsBehaviour();
        if (b && (!b->created_ || (b->enabled_ && !b->listed_))) ActivateBehaviour(*b);
        if (!alive || !root.activeInHierarchy()) return;  // a handler turned the tree off
    }
    if (root.children_.empty()) return;
    // Handlers may reparent or destroy children: walk a snapshot of handles.
    ChildSnapshot children(*this, root);
    for (auto& c : children.list())
        if (GameObject* child = c.get(); child && child->parent_ == &root && child->activeSelf_) Activate(*child);
}

void World::Deactivate(GameObject& root) {
    if (!root.children_.empty()) {
        ChildSnapshot children(*this, root);
        for (auto& c : children.list())
            if (GameObject* child = c.get(); child && child->activeSelf_) Deactivate(*child);
    }
    for (size_t i = 0; i < root.components_.size(); ++i) {
        auto* b = root.components_[i]->AsBehaviour();
        if (!b) continue;
        StopRoutines(*b);
        if (b->listed_) {
            OnBehaviourDeactivated(*b);
            b->OnDisable();
        }
    }
}

}  // namespace qv
