#pragma once
// Objects of a scene: GameObject (name, tag, layer, active flag, parent and
// children, placement, components), Component and Behaviour (the handlers the
// frame loop calls).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"

namespace qv {

class World;
class Scene;
class GameObject;
class Collider;
class Rigidbody;
class Animator;
class Behaviour;
struct KeptTree;

// The tag of an object that was given none; such objects are not indexed.
inline constexpr const char* kUntagged = "Untagged";

// Placement of one object relative to its parent. World values are derived.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    // Local placement
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(const Vec3& p) { localPosition_ = p; MarkWorldStale(); }
    Quat localRotation() const { return localRotation_; }
    void SetLocalRotation(const Quat& q) { localRotation_ = q; MarkWorldStale(); }
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(const Vec3& s) { localScale_ = s; MarkWorldStale(); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vec3& degrees) { SetLocalRotation(Quat::Euler(degrees)); }

    // World placement
    Vec3 position() const {
        RefreshWorld();
        return worldPosition_;
    }
    void SetPosition(const Vec3& worldPosition);
    Quat rotation() const {
        RefreshWorld();
        return worldRotation_;
    }
    void SetRotation(const Quat& worldRotation);
    // Euler angles in degrees (pitch x, yaw y, roll z), each in [0, 360).
    Vec3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Quat::Euler(degrees)); }
    Vec3 lossyScale() const {
        RefreshWorld();
        return worldScale_;
    }
    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    void SetPositionAndRotation(const Vec3& p, const Quat& q) { SetPosition(p); SetRotation(q); }
    // Turns about the object's own axes by Euler angles in degrees.
    void Rotate(const Vec3& degrees) { SetLocalRotation(localRotation_ * Quat::Euler(degrees)); }
    // Turns about the world vertical axis by degrees.
    void RotateAroundUp(float degrees) { SetRotation(Quat::AngleAxis(degrees, Vec3::Up()) * rotation()); }

    // A point in this object's space, in world space.
    Vec3 TransformPoint(const Vec3& local) const {
        RefreshWorld();
        return worldPosition_ + worldRotation_ * Scale(worldScale_, local);
    }
    Vec3 InverseTransformPoint(const Vec3& world) const {
        RefreshWorld();
        Vec3 unrotated = worldRotation_.Inverse() * (world - worldPosition_);
        Vec3 s = worldScale_;
        auto divide = [](float v, float by) { return std::fabs(by) > 1e-8f ? v / by : 0.0f; };
        return {divide(unrotated.x, s.x), divide(unrotated.y, s.y), divide(unrotated.z, s.z)};
    }
    Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;
    // Changes whenever the world placement may have changed since it was last asked for (this
    // transform, an ancestor or the parent moved or changed); the same number means the same
    // world position, rotation and scale. Never 0.
    uint64_t placementVersion() const {
        RefreshWorld();
        return placementVersion_;
    }

private:
    friend class GameObject;
    friend class World;  // resets the placement of a kept part laid again
    // World placement is kept from the last time it was asked for until this
    // transform or an ancestor moves: a stale transform has only stale
    // descendants, so marking stops at the first one already stale.
    void MarkWorldStale();
    // Inline, the check alone: most transforms asked in a frame did not move since.
    void RefreshWorld() const {
        if (worldStale_) RecomputeWorld();
    }
    void RecomputeWorld() const;

    GameObject& owner_;
    Vec3 localPosition_;
    Quat localRotation_ = Quat::Identity();
    Vec3 localScale_ = Vec3::One();
    mutable bool worldStale_ = true;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_ = Quat::Identity();
    mutable Vec3 worldScale_ = Vec3::One();
    mutable uint64_t placementVersion_ = 0;  // counts the world placement's recomputations
};

// Frame phases a behaviour can take part in; each has its own list.
enum class Phase { Frame, AfterFrame, FixedStep, Count };

// Storage for a new component: fresh, or left by a destroyed one of the same
// class together with its lifetime token (handles to the old one read empty).
struct ComponentStorage {
    void* memory = nullptr;
    std::shared_ptr<Object::Lifetime> token;
    // The slot of the object's component list the storage came from when a kept tree is laid
    // again (the component goes back in its place); -1 for a new component.
    int slot = -1;
};

// What the world must know of a new component, found from its class when it
// is added (a run adds hundreds of parts per chunk; a cast per role for each adds up).
struct ComponentRoles {
    bool body = false;
    bool collider = false;
    bool animator = false;
    Behaviour* behaviour = nullptr;
};

class Component : public Object {
public:
    ~Component() override = default;
    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    World& world() const;

    // Components of the same object, forwarded for brevity.
    template <class T> T* GetComponent() const;
    // This component as a behaviour, or null: the world asks it of every part it
    // activates, deactivates or destroys, where a dynamic_cast each time adds up.
    Behaviour* AsBehaviour() const { return asBehaviour_; }

private:
    friend class GameObject;
    friend class Behaviour;
    friend class World;
    GameObject* owner_ = nullptr;
    Behaviour* asBehaviour_ = nullptr;
    // In the physics registry or the animator list while it lives, as its class says (set when added).
    bool isCollider_ = false;
    bool isAnimator_ = false;
};

// Behaviours: the game's classes. Override only the handlers you need; a
// handler that is not overridden costs nothing per frame.
class Behaviour : public Component {
public:
    Behaviour() { asBehaviour_ = this; }

    // Creation: once, when the object is first active (before any start-up of the scene).
    virtual void OnCreate() {}
    // Each time the behaviour becomes active and enabled.
    virtual void OnEnable() {}
    // Start-up: once, before the first per-frame call.
    virtual void OnStart() {}
    // Per-frame.
    virtual void OnFrame() {}
    // After every per-frame handler of the frame.
    virtual void OnAfterFrame() {}
    // At the fixed step (0.02 s of game time).
    virtual void OnFixedStep() {}
    // When a trigger overlap begins between a collider of this object and other.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnDisable() {}
    // Once, when the object is destroyed (only if the creation handler ran).
    virtual void OnDestroy() {}

    // Enabled flag of the behaviour itself.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Timed calls in game time. A named call needs the operation defined first.
    void Invoke(const std::string& operation, float delaySeconds);
    void Invoke(std::function<void()> call, float delaySeconds);
    void CancelInvoke();
    bool IsInvoking() const;
    // Named operations: for timed calls by name and bindings made by content.
    void DefineOperation(const std::string& name, std::function<void()> operation);
    // Runs a named operation; false when there is none of that name.
    bool CallOperation(const std::string& name);

    // Starts a routine; it runs now up to its first wait.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

private:
    friend class GameObject;
    friend class World;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool listed_ = false;  // in the world's phase lists (active and enabled)
    unsigned phaseMask_ = 0;
    std::array<int, static_cast<size_t>(Phase::Count)> phaseSlot_{-1, -1, -1};
    std::vector<std::pair<std::string, std::function<void()>>> operations_;
};

namespace detail {
// Which phases a behaviour class overrides, found at compile time.
template <class T>
constexpr unsigned PhasesOf() {
    unsigned mask = 0;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>) mask |= 1u << 0;
        if constexpr (!std::is_same_v<decltype(&T::OnAfterFrame), void (Behaviour::*)()>) mask |= 1u << 1;
        if constexpr (!std::is_same_v<decltype(&T::OnFixedStep), void (Behaviour::*)()>) mask |= 1u << 2;
    }
    return mask;
}
}  // namespace detail

class GameObject : public Object {
public:
    GameObject(World& world, Scene* scene, std::string name);
    ~GameObject() override;

    // Identity
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    // Retagging keeps the world's tag index up to date.
    void SetTag(std::string_view tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    // An object that is only drawn (a ghost of another run): it is no part of the game's state,
    // so the state hash leaves it out; it must carry no colliders and no behaviours.
    bool drawnOnly() const { return drawnOnly_; }
    void SetDrawnOnly() { drawnOnly_ = true; }

    // Activation
    bool activeSelf() const { return activeSelf_; }
    // Inline: the trigger check and the autopilot ask it for every collider they look at.
    bool activeInHierarchy() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (!o->activeSelf_) return false;
        return true;
    }
    void SetActive(bool active);
    // Marked for destruction at the end of this frame.
    bool destroyed() const { return destroyed_; }
    // A rigid body was ever added here (it may be gone since); false: none is here, so a
    // search up the tree for a collider's body can pass this object by without a cast.
    bool mayHoldBody() const { return mayHoldBody_; }

    // Tree
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    size_t childCount() const { return children_.size(); }
    GameObject& child(size_t index) const { return *children_.at(index); }
    // Moves this object under newParent (nullptr: a root of its scene). With
    // keepWorldPlacement the world position and rotation stay as they were.
    void SetParent(GameObject* newParent, bool keepWorldPlacement = true);
    // A descendant by a path of names "A/B/C", or nullptr.
    GameObject* Find(std::string_view path) const;
    // This object's path of names from its root, "Root/A/B".
    std::string path() const;
    World& world() const { return world_; }
    Scene* scene() const { return scene_; }

    // Components
    // The world recycles the storage of destroyed components by class, so a
    // chunk laid again and again does not go back to the heap for its parts.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "component storage is plainly aligned");
        ComponentStorage storage = TakeComponentStorage(typeid(T), sizeof(T));
        T* made = nullptr;
        try {
            made = new (storage.memory) T(std::forward<Args>(args)...);
        } catch (...) {
            ::operator delete(storage.memory);
            if (storage.slot >= 0) components_.erase(components_.begin() + storage.slot);
            throw;
        }
        ComponentRoles roles;
        roles.body = std::is_base_of_v<Rigidbody, T>;
        roles.collider = std::is_base_of_v<Collider, T>;
        roles.animator = std::is_base_of_v<Animator, T>;
        if constexpr (std::is_base_of_v<Behaviour, T>) {
            made->phaseMask_ = detail::PhasesOf<T>();
            roles.behaviour = made;
        }
        Attach(std::unique_ptr<Component>(made), std::move(storage.token), roles, storage.slot);
        return *made;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> found;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) found.push_back(t);
        return found;
    }
    // First match on this object or a descendant, depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (const auto& c : children_)
            if (T* found = c->GetComponentInChildren<T>(includeInactive)) return found;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& c : children_) c->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // First match on this object or its nearest ancestor.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Scene;
    ComponentStorage TakeComponentStorage(const std::type_info& type, size_t size);
    void Attach(std::unique_ptr<Component> component, std::shared_ptr<Object::Lifetime> token, ComponentRoles roles,
                int slot);
    std::vector<std::unique_ptr<GameObject>>& Siblings();
    void SetScene(Scene* scene);

    World& world_;
    Scene* scene_;
    std::string name_;
    std::string tag_{kUntagged};
    int layer_ = 0;
    bool drawnOnly_ = false;
    bool activeSelf_ = true;
    bool destroyed_ = false;
    bool mayHoldBody_ = false;
    GameObject* parent_ = nullptr;
    // The tree kept whole this object is a part of (made by its template's builder), or null.
    KeptTree* keptTree_ = nullptr;
    // While the builder lays this part again: its components are made anew in their places,
    // the next one at this index.
    bool relaying_ = false;
    size_t relayComponentAt_ = 0;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

// Inline: behaviours reach their transform and world many times a frame.
inline Transform& Component::transform() const { return owner_->transform(); }
inline World& Component::world() const { return owner_->world(); }

}  // namespace qv
