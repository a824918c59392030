#include "platform/physics.h"

#include <algorithm>
#include <cmath>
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
    const Transform& t = collider.transform();
    Vec3 center = t.TransformPoint(collider.center);
    Quat rotation = t.rotation();
    Vec3 scale = t.lossyScale();
    switch (collider.shape()) {
        case Collider::Shape::Box: {
            const auto& box = static_cast<const BoxCollider&>(collider);
            return shapes::MakeBox(center, rotation * Vec3::Right(), rotation * Vec3::Up(), rotation * Vec3::Forward(),
                                   Scale(box.size, scale));
        }
        case Collider::Shape::Sphere: {
            const auto& sphere = static_cast<const SphereCollider&>(collider);
            return shapes::MakeSphere(center, sphere.radius * std::max(MaxAbs(scale.x, scale.y), std::fabs(scale.z)));
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            return shapes::MakeCapsule(center, rotation * Vec3::Up(), capsule.radius * MaxAbs(scale.x, scale.z),
                                       capsule.height * std::fabs(scale.y));
        }
    }
    return shapes::MakeSphere(center, 0);
}

// Whether the collider takes part in detection now.
bool InPlay(const Collider& collider) {
    if (!collider.enabled) return false;
    const GameObject& object = collider.gameObject();
    return object.activeInHierarchy() && !object.destroyed();  // destruction marks the whole subtree
}

// A collider as this check sees it: where it is and how it moved since the last check.
struct Candidate {
    Collider* collider;
    const Rigidbody* body;
    shapes::Volume volume;
    Vec3 motion;  // world displacement since the previous check (zero without a body)
    shapes::Aabb sweptBounds;
};

Candidate MakeCandidate(Collider& collider, bool hasLastCheck, const Vec3& lastCheckPosition) {
    Candidate c{&collider, collider.attachedBody(), VolumeOf(collider), {}, {}};
    if (c.body && hasLastCheck) {
        c.motion = c.volume.center - lastCheckPosition;
        if (Length(c.motion) > kLongestSweep) c.motion = {};
    }
    c.sweptBounds = shapes::Union(shapes::BoundsOf(c.volume),
                                  shapes::BoundsOf(shapes::Translated(c.volume, -c.motion)));
    return c;
}

// Whether a touches b at any moment of their linear motion since the last
// check. Seen from b, a moves by the difference of the motions; the path is
// sampled at steps no longer than half the thicker volume's thinnest extent,
// so neither can pass through the other unseen.
bool TouchedDuringStep(const Candidate& a, const Candidate& b) {
    if (shapes::Overlaps(a.volume, b.volume)) return true;
    Vec3 relative = a.motion - b.motion;
    float distance = Length(relative);
    if (distance <= 0) return false;
    float extent = std::max(shapes::SmallestExtent(a.volume), shapes::SmallestExtent(b.volume));
    float step = std::max(0.5f * extent, kShortestSweepStep);
    int samples = std::min(static_cast<int>(std::ceil(distance / step)), kMostSweepSamples);
    for (int k = 0; k < samples; ++k) {
        float back = 1.0f - static_cast<float>(k) / static_cast<float>(samples);
        if (shapes::Overlaps(shapes::Translated(a.volume, relative * -back), b.volume)) return true;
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

// Behaviours that hear about the collider's contacts: those on its object
// and, for a part of a compound body, those on the body's object.
std::vector<Ref<Behaviour>> ListenersOf(const Collider& collider) {
    std::vector<Ref<Behaviour>> listeners;
    for (Behaviour* b : collider.gameObject().GetComponents<Behaviour>()) listeners.emplace_back(b);
    const Rigidbody* body = collider.attachedBody();
    if (body && &body->gameObject() != &collider.gameObject())
        for (Behaviour* b : body->gameObject().GetComponents<Behaviour>()) listeners.emplace_back(b);
    return listeners;
}

// Handlers may destroy, deactivate or create anything, so every call checks
// the handles again.
void NotifyEnter(const Ref<Collider>& self, const Ref<Collider>& other) {
    if (!self || !other) return;
    for (const Ref<Behaviour>& listener : ListenersOf(*self)) {
        if (!self || !other) return;
        if (!listener || !listener->isActiveAndEnabled() || listener->gameObject().destroyed()) continue;
        listener->OnTriggerEnter(*other);
    }
}

}  // namespace

// Collider

Rigidbody* Collider::attachedBody() const { return gameObject().GetComponentInParent<Rigidbody>(); }

Collider::~Collider() {
    if (registered_) world().physics().Unregister(*this);
}

// Rigidbody

Quat Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::MoveRotation(const Quat& q) { transform().SetRotation(q); }

// Physics

Physics::~Physics() {
    for (Collider* c : colliders_) c->registered_ = false;
}

void Physics::Register(Collider& collider) {
    if (collider.registered_) return;
    collider.registered_ = true;
    collider.hasLastCheck_ = false;
    colliders_.push_back(&collider);
}

void Physics::Unregister(Collider& collider) {
    if (!collider.registered_) return;
    collider.registered_ = false;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &collider), colliders_.end());
    std::erase_if(touching_, [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
}

bool Physics::Overlap(const Collider& a, const Collider& b) {
    return shapes::Overlaps(VolumeOf(a), VolumeOf(b));
}

void Physics::DetectTriggers(World& world) {
    (void)world;
    std::vector<Candidate> candidates;
    candidates.reserve(colliders_.size());
    for (Collider* collider : colliders_) {
        if (!InPlay(*collider)) {
            collider->hasLastCheck_ = false;  // back in play later: no sweep from a stale place
            continue;
        }
        candidates.push_back(MakeCandidate(*collider, collider->hasLastCheck_, collider->lastCheckPosition_));
    }

    decltype(touching_) touchingNow;
    std::vector<std::pair<Ref<Collider>, Ref<Collider>>> begun;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& a = candidates[i];
        if (!a.body) continue;
        for (size_t j = 0; j < candidates.size(); ++j) {
            const Candidate& b = candidates[j];
            if (j == i || (b.body && j < i)) continue;  // a pair of two bodies is seen once
            if (!MayPair(a, b) || !shapes::Intersect(a.sweptBounds, b.sweptBounds)) continue;
            if (!TouchedDuringStep(a, b)) continue;
            auto key = PairKey(a.collider, b.collider);
            if (!touchingNow.insert(key).second) continue;
            if (!touching_.count(key)) begun.emplace_back(a.collider, b.collider);
        }
    }

    for (const Candidate& c : candidates) {
        c.collider->lastCheckPosition_ = c.volume.center;
        c.collider->hasLastCheck_ = true;
    }
    touching_ = std::move(touchingNow);

    // Handlers run only after the bookkeeping, on handles.
    for (const auto& [a, b] : begun) {
        NotifyEnter(a, b);
        NotifyEnter(b, a);
    }
}

}  // namespace qv
