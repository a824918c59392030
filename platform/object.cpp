/*
 * Carries out placement, activation and ownership in the tree of game objects. A GameObject owns
 * its children and components; a Transform caches its world placement and works it out again from
 * its parent's after being marked stale. SetActive and SetParent ask the world to activate or
 * deactivate an object when its state in the hierarchy really differs and no building is going on.
 * Behaviour hands its timed calls and routines to the world as well.
 */
#include "platform/object.h"

#include <algorithm>

#include "platform/animator_component.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace qv {

// Transform

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::MarkWorldStale() {
    // A stale transform is taken to have a stale subtree already, so the walk stops here;
    // RecomputeWorld keeps to this by refreshing the parent before the child.
    if (worldStale_) return;
    worldStale_ = true;
    for (const auto& child : owner_.children()) child->transform().MarkWorldStale();
}

void Transform::RecomputeWorld() const {
    if (const Transform* p = parent()) {
        p->RefreshWorld();
        // With no rotation, a parent at (10, 0, 0) of scale 2 puts a child at local (1, 0, 0) to
        // (12, 0, 0).
        worldPosition_ = p->worldPosition_ + p->worldRotation_ * Scale(p->worldScale_, localPosition_);
        worldRotation_ = p->worldRotation_ * localRotation_;
        worldScale_ = Scale(p->worldScale_, localScale_);
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldStale_ = false;
    ++placementVersion_;
}

void Transform::SetPosition(const Vec3& worldPosition) {
    Transform* p = parent();
    SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

void Transform::SetRotation(const Quat& worldRotation) {
    Transform* p = parent();
    // Undoes the parent's rotation, then normalizes, so that rounding does not build up in the
    // stored rotation.
    SetLocalRotation(p ? Normalized(p->rotation().Inverse() * worldRotation) : worldRotation);
}

// Behaviour

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World& w = world();
    // While building or under an inactive object just the flag changes, with no callbacks.
    if (w.building() || !gameObject().activeInHierarchy()) return;
    if (enabled) {
        if (!created_) {
            // Set before the call, so enabling again from inside OnCreate does not create twice.
            created_ = true;
            OnCreate();
        }
        // OnCreate may have disabled this behaviour or got it listed, so both are checked again.
        if (enabled_ && !listed_) {
            w.OnBehaviourActivated(*this);
            OnEnable();
        }
    } else if (listed_) {
        w.OnBehaviourDeactivated(*this);
        OnDisable();
    }
}

// Looks the name up now, not when the delay ends; an unknown one logs a warning and schedules
// nothing.
void Behaviour::Invoke(const std::string& operation, float delaySeconds) {
    for (auto& [name, call] : operations_) {
        if (name == operation) {
            world().AddTimedCall(*this, call, delaySeconds);
            return;
        }
    }
    world().log().Warning("No operation named " + operation + " to call", gameObject().name());
}

void Behaviour::Invoke(std::function<void()> call, float delaySeconds) {
    world().AddTimedCall(*this, std::move(call), delaySeconds);
}

void Behaviour::CancelInvoke() { world().CancelTimedCalls(*this); }
bool Behaviour::IsInvoking() const { return world().HasTimedCalls(*this); }

// Names stay unique: defining one again replaces its operation, so the first match in Invoke and
// CallOperation is the one there is.
void Behaviour::DefineOperation(const std::string& name, std::function<void()> operation) {
    for (auto& entry : operations_) {
        if (entry.first == name) {
            entry.second = std::move(operation);
            return;
        }
    }
    operations_.emplace_back(name, std::move(operation));
}

bool Behaviour::CallOperation(const std::string& name) {
    for (auto& [opName, call] : operations_) {
        if (opName == name) {
            call();
            return true;
        }
    }
    return false;
}

void Behaviour::StartRoutine(Routine routine) { world().AddRoutine(*this, std::move(routine)); }
void Behaviour::StopAllRoutines() { world().StopRoutines(*this); }

// GameObject

GameObject::GameObject(World& world, Scene* scene, std::string name)
    : world_(world), scene_(scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children go before this object's own components, and those go from last to first.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
    world_.IndexTag(*this, tag_, kUntagged);
}

void GameObject::SetTag(std::string_view tag) {
    if (tag == tag_) return;
    world_.IndexTag(*this, tag_, tag);
    tag_ = std::string(tag);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    world_.OnActiveFlagChanged();
    bool nowActive = activeInHierarchy();
    // An object below an inactive parent stays inactive whichever way its own flag is set, so
    // nothing more happens.
    if (world_.building() || wasActive == nowActive) return;
    if (nowActive)
        world_.Activate(*this);
    else
        world_.Deactivate(*this);
}

ComponentStorage GameObject::TakeComponentStorage(const std::type_info& type, size_t size) {
    // While relaying, a kept component may give its memory back; without one, or past the last
    // slot, the storage is asked for by type and size.
    if (relaying_ && relayComponentAt_ < components_.size()) {
        ComponentStorage kept = world_.TakeKeptComponent(*this, type);
        if (kept.memory) return kept;
    }
    return world_.TakeComponentStorage(type, size);
}

void GameObject::Attach(std::unique_ptr<Component> component, std::shared_ptr<Object::Lifetime> token,
                        ComponentRoles roles, int slot) {
    // Every part gets its token at birth, so making a handle later never allocates.
    if (token)
        world_.AdoptLifetime(*component, std::move(token));
    else
        component->lifetimeToken();
    component->owner_ = this;
    component->isCollider_ = roles.collider;
    component->isAnimator_ = roles.animator;
    Component& added = *component;
    if (slot >= 0) {
        // A slot from 0 up must already exist, and what it held is replaced; a negative slot
        // appends.
        components_[static_cast<size_t>(slot)] = std::move(component);
        ++relayComponentAt_;
    } else {
        world_.RoomForOneMore(components_);
        components_.push_back(std::move(component));
    }
    if (roles.body) {
        mayHoldBody_ = true;
        world_.OnTreeChanged();  // colliders below may move with it now
    }
    // The casts are unchecked, so the roles must match the component's real type.
    if (roles.collider) world_.physics().Register(static_cast<Collider&>(added));
    if (roles.animator) world_.RegisterAnimator(static_cast<Animator&>(added));
    if (roles.behaviour && !world_.building() && activeInHierarchy()) world_.ActivateBehaviour(*roles.behaviour);
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() {
    return parent_ ? parent_->children_ : scene_->roots_;
}

void GameObject::SetScene(Scene* scene) {
    scene_ = scene;
    for (auto& c : children_) c->SetScene(scene);
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPlacement) {
    if (newParent == parent_) return;
    for (GameObject* a = newParent; a; a = a->parent_)
        if (a == this) return;  // would make a cycle
    // Read while the old parent still counts, since the move below makes the cached placement
    // stale.
    Vec3 worldPosition = transform_.position();
    Quat worldRotation = transform_.rotation();
    Vec3 worldScale = transform_.lossyScale();
    bool wasActive = activeInHierarchy();

    // A part moved out of its place: its tree is no longer the one its template builds.
    if (keptTree_) world_.PartMoved(*this);
    // Siblings depends on parent_, so it is called before that changes. The pointer is moved out
    // before the erase, which would otherwise destroy this object.
    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    transform_.MarkWorldStale();
    world_.OnTreeChanged();
    if (newParent) {
        SetScene(newParent->scene_);
        newParent->children_.push_back(std::move(self));
    } else {
        scene_->roots_.push_back(std::move(self));
    }

    if (keepWorldPlacement) {
        transform_.SetPosition(worldPosition);
        transform_.SetRotation(worldRotation);
        Vec3 parentScale = newParent ? newParent->transform_.lossyScale() : Vec3::One();
        // World scale 2 under a parent of 4 gives local 0.5; a parent scale near 0 leaves the
        // value undivided.
        auto divide = [](float v, float by) { return std::fabs(by) > 1e-8f ? v / by : v; };
        transform_.SetLocalScale(
            {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y), divide(worldScale.z, parentScale.z)});
    }
    bool nowActive = activeInHierarchy();
    if (!world_.building() && wasActive != nowActive) {
        if (nowActive)
            world_.Activate(*this);
        else
            world_.Deactivate(*this);
    }
}

GameObject* GameObject::Find(std::string_view findPath) const {
    const GameObject* at = this;
    size_t start = 0;
    // start may equal the size, so an empty path or a trailing slash looks for a child with an
    // empty name.
    while (start <= findPath.size()) {
        size_t slash = findPath.find('/', start);
        std::string_view part = findPath.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        const GameObject* next = nullptr;
        for (const auto& c : at->children_) {
            // Siblings' names mostly differ in length or first letter: those reject without a compare call.
            const std::string& name = c->name_;
            if (name.size() != part.size() || (!part.empty() && name[0] != part[0])) continue;
            // The first live match is followed for good: a later sibling of the same name is not
            // tried if the rest of the path fails.
            if (name == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<GameObject*>(at);
}

std::string GameObject::path() const {
    // Starts with the root's own name, while Find starts with a child's, so that name must be cut
    // before searching from the root.
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

}  // namespace qv
