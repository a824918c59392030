#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "platform/detail/physics_shapes.h"
#include "platform/world.h"

namespace qv {

namespace {

// A move longer than this between two checks is a teleport (a revive, a
// world shift), not motion: the runner covers at most about 10 units in one
// capped frame, so sweeping a longer path would only report false contacts.
constexpr float kLongestSweep = 25.0f;
// Keeps a degenerate (zero-thickness) collider from asking for endless samples.
constexpr float kShortestSweepStep = 0.02f;
constexpr int kMostSweepSamples = 512;

float MaxAbs(float a, float b) { return std::max(std::fabs(a), std::fabs(b)); }

shapes::Volume VolumeOf(const Collider& collider) {
    const ColliderPlacement p = PlacementOf(collider);
    switch (p.shape) {
        case Collider::Shape::Box:
            return shapes::MakeBox(p.center, p.rotation * Vec3::Right(), p.rotation * Vec3::Up(),
                                   p.rotation * Vec3::Forward(), p.size);
        case Collider::Shape::Sphere: return shapes::MakeSphere(p.center, p.radius);
        case Collider::Shape::Capsule: return shapes::MakeCapsule(p.center, p.rotation * Vec3::Up(), p.radius, p.height);
    }
    return shapes::MakeSphere(p.center, 0);
}

}  // namespace

ColliderPlacement PlacementOf(const Collider& collider) {
    const Transform& t = collider.transform();
    ColliderPlacement p;
    p.shape = collider.shape();
    p.center = t.TransformPoint(collider.center);
    p.rotation = t.rotation();
    const Vec3 scale = t.lossyScale();
    switch (p.shape) {
        case Collider::Shape::Box: p.size = Scale(static_cast<const BoxCollider&>(collider).size, scale); break;
        case Collider::Shape::Sphere:
            p.radius = static_cast<const SphereCollider&>(collider).radius *
                       std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z));
            break;
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            p.radius = capsule.radius * MaxAbs(scale.x, scale.z);
            p.height = capsule.height * std::fabs(scale.y);
            break;
        }
    }
    return p;
}

// Small, so that the list a check builds of every collider in play copies little.
struct Physics::Candidate {
    Collider* collider;
    const Rigidbody* body;
    KeptVolume* kept;        // the collider's slot, which no check moves
    shapes::Aabb bounds;     // the slot's, beside the rest: the pairing looks at every candidate's
    bool enabled;            // the collider's flag at this check
};

// What the volume was made from besides the transform: the collider's own offset and size.
struct ShapeKey {
    Vec3 center;
    Vec3 extent;  // a box's size; a sphere's radius; a capsule's radius and height
};

static_assert(sizeof(ShapeKey) == 6 * sizeof(float), "no padding for the bitwise compare");

// The same bits: compared for every still collider at every check, where six float compares
// add up. A -0 against a 0 only makes the volume again.
bool SameShape(const ShapeKey& a, const ShapeKey& b) { return std::memcmp(&a, &b, sizeof(ShapeKey)) == 0; }

struct Physics::KeptVolume {
    uint64_t placement = 0;  // the transform's placementVersion() it was made at; 0: none
    ShapeKey shape;
    shapes::Volume volume;
    shapes::Aabb bounds;  // with a body: swept from the place of the previous check
    Vec3 motion;          // world displacement since the previous check (zero without a body)
};

namespace {

using Candidate = Physics::Candidate;

ShapeKey ShapeKeyOf(const Collider& collider) {
    switch (collider.shape()) {
        case Collider::Shape::Box: return {collider.center, static_cast<const BoxCollider&>(collider).size};
        case Collider::Shape::Sphere: return {collider.center, {static_cast<const SphereCollider&>(collider).radius, 0, 0}};
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            return {collider.center, {capsule.radius, capsule.height, 0}};
        }
    }
    return {collider.center, {}};
}

// A collider without a body does not sweep: its volume and bounds are those of its place now,
// made again only when its transform or shape changed since the last check.
// Returns whether the volume was made again.
bool KeepStillVolume(const Collider& collider, Physics::KeptVolume& kept) {
    const uint64_t placement = collider.transform().placementVersion();
    const ShapeKey shape = ShapeKeyOf(collider);
    if (kept.placement == placement && SameShape(kept.shape, shape)) return false;
    kept.placement = placement;
    kept.shape = shape;
    kept.volume = VolumeOf(collider);
    kept.bounds = shapes::BoundsOf(kept.volume);
    kept.motion = {};
    return true;
}

// A collider with a body is placed again at every check and swept from its last place; its
// slot holds the volume for this check only.
void PlaceMoving(const Collider& collider, bool hasLastCheck, const Vec3& lastCheckPosition, Physics::KeptVolume& slot) {
    slot.placement = 0;
    slot.volume = VolumeOf(collider);
    slot.motion = {};
    if (hasLastCheck) {
        slot.motion = slot.volume.center - lastCheckPosition;
        if (Length(slot.motion) > kLongestSweep) slot.motion = {};
    }
    slot.bounds = shapes::Union(shapes::BoundsOf(slot.volume),
                                shapes::BoundsOf(shapes::Translated(slot.volume, -slot.motion)));
}

// Whether a touches b at any moment of their linear motion since the last
// check. Seen from b, a moves by the difference of the motions; the path is
// sampled at steps no longer than half the thicker volume's thinnest extent,
// so neither can pass through the other unseen.
bool TouchedDuringStep(const Candidate& a, const Candidate& b) {
    const shapes::Volume& volumeA = a.kept->volume;
    const shapes::Volume& volumeB = b.kept->volume;
    if (shapes::Overlaps(volumeA, volumeB)) return true;
    Vec3 relative = a.kept->motion - b.kept->motion;
    float distance = Length(relative);
    if (distance <= 0) return false;
    float extent = std::max(shapes::SmallestExtent(volumeA), shapes::SmallestExtent(volumeB));
    float step = std::max(0.5f * extent, kShortestSweepStep);
    int samples = std::min(static_cast<int>(std::ceil(distance / step)), kMostSweepSamples);
    for (int k = 0; k < samples; ++k) {
        float back = 1.0f - static_cast<float>(k) / static_cast<float>(samples);
        if (shapes::Overlaps(shapes::Translated(volumeA, relative * -back), volumeB)) return true;
    }
    return false;
}

bool MayPair(const Candidate& a, const Candidate& b) {
    if (!a.body && !b.body) return false;
    if (a.body == b.body) return false;  // parts of one compound body
    return a.collider->isTrigger || b.collider->isTrigger;
}

std::pair<const Collider*, const Collider*> PairKey(const Collider* a, const Collider* b) {
    return std::less<const Collider*>{}(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}

bool PairLess(const Physics::Pair& a, const Physics::Pair& b) {
    const std::less<const Collider*> less;
    return less(a.first, b.first) || (a.first == b.first && less(a.second, b.second));
}

void AddBehaviours(const GameObject& object, std::vector<Ref<Behaviour>>& out) {
    for (const auto& c : object.components())
        if (Behaviour* b = c->AsBehaviour()) out.emplace_back(b);
}

// Behaviours that hear about the collider's contacts: those on its object
// and, for a part of a compound body, those on the body's object.
void ListenersOf(const Collider& collider, std::vector<Ref<Behaviour>>& listeners) {
    listeners.clear();
    AddBehaviours(collider.gameObject(), listeners);
    const Rigidbody* body = collider.attachedBody();
    if (body && &body->gameObject() != &collider.gameObject()) AddBehaviours(body->gameObject(), listeners);
}

// Handlers may destroy, deactivate or create anything, so every call checks
// the handles again.
void NotifyEnter(const Ref<Collider>& self, const Ref<Collider>& other, std::vector<Ref<Behaviour>>& listeners) {
    if (!self || !other) return;
    ListenersOf(*self, listeners);
    for (const Ref<Behaviour>& listener : listeners) {
        if (!self || !other) return;
        if (!listener || !listener->isActiveAndEnabled() || listener->gameObject().destroyed()) continue;
        listener->OnTriggerEnter(*other);
    }
}

}  // namespace

// Collider

Rigidbody* Collider::attachedBody() const { return BodyAt(world().treeVersion()); }

void Collider::FindBody(uint64_t version) const {
    // Every tree change asks again for every collider in play: most objects never held a
    // body, and the flag spares them the cast of each of their parts.
    body_ = nullptr;
    for (const GameObject* o = &gameObject(); o && !body_; o = o->parent())
        if (o->mayHoldBody()) body_ = o->GetComponent<Rigidbody>();
    bodyFoundAt_ = version;
}

Collider::~Collider() {
    if (registered_) world().physics().Unregister(*this);
}

// Rigidbody

Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MoveRotation(const Quat& q) { transform().SetRotation(q); }

// Physics

void Physics::ListCandidates(uint64_t treeVersion) {
    if (candidates_.size() < colliders_.size()) {
        candidates_.resize(colliders_.capacity());
        movers_.resize(colliders_.capacity());
    }
    candidateCount_ = 0;
    moverCount_ = 0;
    for (Collider* collider : colliders_) {
        const GameObject& object = collider->gameObject();
        if (!object.activeInHierarchy() || object.destroyed()) {  // destruction marks the whole subtree
            collider->hasLastCheck_ = false;  // back in play later: no sweep from a stale place
            continue;
        }
        KeptVolume& slot = kept_[collider->keptSlot_];
        const Rigidbody* body = collider->BodyAt(treeVersion);
        if (body) movers_[moverCount_++] = static_cast<uint32_t>(candidateCount_);
        candidates_[candidateCount_++] = Candidate{collider, body, &slot, slot.bounds, false};
    }
}

Physics::Physics() {
    // Room for more contacts at once than a run sees, made here rather than by the first
    // step that meets that many (in the middle of a run, in a frame that should not allocate).
    constexpr size_t kContactsRoom = 32;
    touching_.reserve(kContactsRoom);
    touchingNow_.reserve(kContactsRoom);
    begun_.reserve(kContactsRoom);
    listeners_.reserve(kContactsRoom);
}

Physics::~Physics() {
    for (Collider* c : colliders_) c->registered_ = false;
}

void Physics::Register(Collider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    collider.hasLastCheck_ = false;
    colliders_.push_back(&collider);
    if (freeKept_.empty()) {
        collider.keptSlot_ = static_cast<uint32_t>(kept_.size());
        kept_.emplace_back();
    } else {
        collider.keptSlot_ = freeKept_.back();
        freeKept_.pop_back();
        kept_[collider.keptSlot_] = KeptVolume{};
    }
    ++registryVersion_;
}

void Physics::Unregister(Collider& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    const auto at = std::find(colliders_.begin(), colliders_.end(), &collider);
    if (at != colliders_.end()) {
        freeKept_.push_back(collider.keptSlot_);
        colliders_.erase(at);
        ++registryVersion_;
    }
    std::erase_if(touching_, [&](const Pair& pair) { return pair.first == &collider || pair.second == &collider; });
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
    return shapes::Overlaps(VolumeOf(a), VolumeOf(b));
}

void Physics::DetectTriggers(World& world) {
    const uint64_t treeVersion = world.treeVersion();
    if (world.liveVersion() != listedAtLive_ || registryVersion_ != listedAtRegistry_) {
        ListCandidates(treeVersion);
        listedAtLive_ = world.liveVersion();
        listedAtRegistry_ = registryVersion_;
    }
    Candidate* const candidates = candidates_.data();
    const size_t count = candidateCount_;
    const size_t movers = moverCount_;
    for (size_t k = 0; k < count; ++k) {
        Candidate& c = candidates[k];
        Collider& collider = *c.collider;
        c.enabled = collider.enabled;
        if (!c.enabled) {
            collider.hasLastCheck_ = false;
            continue;
        }
        if (c.body) {
            PlaceMoving(collider, collider.hasLastCheck_, collider.lastCheckPosition_, *c.kept);
            c.bounds = c.kept->bounds;
            continue;
        }
        // A still volume's centre is its place at every check until the volume is made again.
        if (KeepStillVolume(collider, *c.kept) || !collider.hasLastCheck_) {
            c.bounds = c.kept->bounds;
            collider.lastCheckPosition_ = c.kept->volume.center;
            collider.hasLastCheck_ = true;
        }
    }

    touchingNow_.clear();
    begun_.clear();
    for (size_t m = 0; m < movers; ++m) {
        const size_t i = movers_[m];
        const Candidate& a = candidates[i];
        if (!a.enabled) continue;
        for (size_t j = 0; j < count; ++j) {
            const Candidate& b = candidates[j];
            // Most candidates lie far along the road: the bounds turn them away first.
            if (!shapes::Intersect(a.bounds, b.bounds) || !b.enabled) continue;
            if (j == i || (b.body && j < i)) continue;  // a pair of two bodies is seen once
            if (!MayPair(a, b)) continue;
            if (!TouchedDuringStep(a, b)) continue;
            const Pair key = PairKey(a.collider, b.collider);
            if (std::find(touchingNow_.begin(), touchingNow_.end(), key) != touchingNow_.end()) continue;
            touchingNow_.push_back(key);
            if (!std::binary_search(touching_.begin(), touching_.end(), key, PairLess)) begun_.emplace_back(a.collider, b.collider);
        }
    }

    for (size_t m = 0; m < movers; ++m) {
        const Candidate& c = candidates[movers_[m]];
        if (!c.enabled) continue;
        c.collider->lastCheckPosition_ = c.kept->volume.center;
        c.collider->hasLastCheck_ = true;
    }
    std::sort(touchingNow_.begin(), touchingNow_.end(), PairLess);
    touching_.swap(touchingNow_);

    // Handlers run only after the bookkeeping, on handles. A handler may
    // register or drop colliders but never starts another check.
    for (const auto& [a, b] : begun_) {
        NotifyEnter(a, b, listeners_);
        NotifyEnter(b, a, listeners_);
    }
    begun_.clear();
}

}  // namespace qv
