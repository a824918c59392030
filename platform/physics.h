#pragma once
// Trigger colliders and physics bodies. Movement is never physics-driven:
// objects write their own placement, and the engine reports when a trigger
// overlap begins. A collider on an object with a body (or under one) sweeps
// from where it was at the previous check, so a fast body at a low frame
// rate cannot pass through a thin trigger.

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/object.h"

namespace qv {

class Rigidbody;

class Collider : public Component {
public:
    enum class Shape { Box, Sphere, Capsule };
    bool isTrigger = true;
    Vec3 center;  // local offset
    bool enabled = true;

    // Fixed by the class: the trigger check reads it for every collider in play, so no virtual call.
    Shape shape() const { return shape_; }
    // The body this collider moves with: on its object or an ancestor. Found
    // again only after the tree changed (World::treeVersion).
    Rigidbody* attachedBody() const;
    // The next trigger check takes the collider where it is, without sweeping
    // from its last place: for moves that are jumps, not motion (a world shift).
    void Teleported() { hasLastCheck_ = false; }
    ~Collider() override;

protected:
    explicit Collider(Shape shape) : shape_(shape) {}

private:
    friend class Physics;
    Shape shape_;
    // attachedBody() for a check that already knows the world's tree version; inline, as the
    // body is looked for again only after a tree change.
    Rigidbody* BodyAt(uint64_t treeVersion) const {
        if (bodyFoundAt_ != treeVersion) FindBody(treeVersion);
        return body_;
    }
    void FindBody(uint64_t treeVersion) const;
    bool registered_ = false;
    bool hasLastCheck_ = false;
    uint32_t keptSlot_ = 0;  // while registered: its slot among the registry's kept volumes
    mutable Rigidbody* body_ = nullptr;
    mutable uint64_t bodyFoundAt_ = 0;  // tree version the body was found at; 0: never
    Vec3 lastCheckPosition_;  // world position of center at the previous check
};

class BoxCollider : public Collider {
public:
    Vec3 size{1, 1, 1};
    BoxCollider() : Collider(Shape::Box) {}
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;
    SphereCollider() : Collider(Shape::Sphere) {}
};

// Upright capsule (along the object's local y).
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2;
    CapsuleCollider() : Collider(Shape::Capsule) {}
};

// A collider as it stands in the world, as the trigger checks see it: the centre, the rotation,
// and the box's size, the sphere's radius, or the capsule's radius and height along its up.
struct ColliderPlacement {
    Collider::Shape shape = Collider::Shape::Box;
    Vec3 center;
    Quat rotation = Quat::Identity();
    Vec3 size;
    float radius = 0;
    float height = 0;
};
ColliderPlacement PlacementOf(const Collider& collider);

class Rigidbody : public Component {
public:
    bool isKinematic = true;
    // The body's rotation; MoveRotation sets it and the object's rotation.
    Quat rotation() const;
    void MoveRotation(const Quat& q);
};

class Physics {
public:
    Physics();
    // Colliders that outlive the registry stop reporting to it.
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // Finds trigger overlaps that began since the previous call and calls
    // OnTriggerEnter on both sides. Run by the frame loop after each fixed step.
    // Only pairs with a body on at least one side and a trigger on at least
    // one side count; a move of more than 25 units between two calls is taken
    // as a teleport and not swept.
    void DetectTriggers(World& world);
    // Whether two colliders overlap now (no sweep).
    static bool Overlap(const Collider& a, const Collider& b);

    // Collider registry, kept by the world as colliders come and go.
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    const std::vector<Collider*>& colliders() const { return colliders_; }
    // Changes whenever a collider is registered or dropped: the same number, the same colliders().
    uint64_t registryVersion() const { return registryVersion_; }

    // A collider as one check sees it: where it is and how it moved since the last check.
    struct Candidate;
    // The world volume of a collider without a body, as the last check made it: kept until its
    // transform or its shape changes, which for the road's triggers is seldom.
    struct KeptVolume;
    using Pair = std::pair<const Collider*, const Collider*>;

private:
    // Lists again the colliders whose objects are active in their trees and not destroyed, with
    // their bodies: needed only after the world's live count or the registry changed.
    void ListCandidates(uint64_t treeVersion);

    std::vector<Collider*> colliders_;
    // Slots of kept volumes, one held by each registered collider (Collider::keptSlot_); a
    // dropped collider's slot is free for the next one, so the slots never move.
    std::vector<KeptVolume> kept_;
    std::vector<uint32_t> freeKept_;
    uint64_t registryVersion_ = 1;
    std::vector<Pair> touching_;  // sorted
    // The live colliders in the order of colliders_ (the first candidateCount_), as listed at
    // the world's live count and the registry count beside them, and the places of those with a body
    // among them (the first moverCount_). Only ever grown, so a check allocates nothing.
    std::vector<Candidate> candidates_;
    std::vector<uint32_t> movers_;
    size_t candidateCount_ = 0;
    size_t moverCount_ = 0;
    uint64_t listedAtLive_ = 0;
    uint64_t listedAtRegistry_ = 0;
    // Lists of one check, kept so that a check allocates nothing once they have grown.
    std::vector<Pair> touchingNow_;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> begun_;
    std::vector<Ref<Behaviour>> listeners_;
};

}  // namespace qv
