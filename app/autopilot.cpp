#include "app/autopilot.h"

#include <algorithm>
#include <string>

#include "platform/physics.h"
#include "platform/world.h"

namespace qv {

namespace {

bool IsTurnZone(const GameObject& object) {
    return object.CompareTag("TurnZone") || object.CompareTag("LTurn") || object.CompareTag("RTurn");
}

Vec3 Flat(const Vec3& v) { return Normalized(Vec3{v.x, 0, v.z}); }

// The runner's trigger shapes relative to its feet (running, sliding, jumping), with a margin.
constexpr float kBodyHalfWidth = 0.45f + 0.45f;
constexpr float kSlideTop = 0.8f + 0.15f;
constexpr float kJumpBottom = 2.0f - 0.1f;
constexpr float kStandingTop = 2.0f;
constexpr float kLaneSpacing = 5.0f;  // lanes at -2.5 and +2.5

// Corners of a collider's volume in world space (spheres and capsules by their bounding box).
std::vector<Vec3> CornersOf(const Collider& collider) {
    Vec3 half;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        half = box->size * 0.5f;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        half = {sphere->radius, sphere->radius, sphere->radius};
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        half = {capsule->radius, std::max(capsule->radius, capsule->height / 2), capsule->radius};
    }
    const Transform& at = collider.gameObject().transform();
    std::vector<Vec3> corners;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                corners.push_back(at.TransformPoint(collider.center + Vec3{sx * half.x, sy * half.y, sz * half.z}));
    return corners;
}

}  // namespace

void Autopilot::Attach(World& world, uint64_t seed) {
    world_ = &world;
    random_.Seed(seed);
    zonesTaken_.clear();
    nextLaneChange_ = 0;
}

void Autopilot::Think() {
    if (!world_) return;
    const GameObject* runner = world_->FindWithTag("Player");
    if (!runner) return;
    std::erase_if(zonesTaken_, [](const Ref<GameObject>& zone) { return !zone; });

    const double now = world_->time().time();
    const Vec3 position = runner->transform().position();
    if (lastTime_ >= 0 && now > lastTime_) {
        const Vec3 moved = position - lastPosition_;
        speed_ = Length(Vec3{moved.x, 0, moved.z}) / static_cast<float>(now - lastTime_);
    }
    lastPosition_ = position;
    lastTime_ = now;

    TakeTurns(*runner);
    DodgeHazards(*runner);
    ChangeLaneNowAndThen(*runner);
}

// Jump what is low enough, slide under what is high enough, else change lane in time.
void Autopilot::DodgeHazards(const GameObject& runner) {
    const float speed = std::max(speed_, 10.0f);
    const float laneChangeReach = speed * 0.6f + 4.0f;
    const std::vector<Span> ahead = HazardsAhead(runner, 0, laneChangeReach + 10);
    if (ahead.empty()) return;
    const Span& next = ahead.front();
    const double now = world_->time().time();

    const char* dodge = nullptr;
    const bool slideUnder = next.low >= kSlideTop;
    const bool jumpOver = next.high <= kJumpBottom;
    if (slideUnder || jumpOver) {
        // Both moves start at once; wait until the hazard is close so the move lasts past it.
        if (next.near > speed * 0.12f + 1.2f) return;
        dodge = slideUnder ? "Down" : "Up";
    } else {
        if (next.near > laneChangeReach) return;
        const float side = OffsetFromRoadCentre(runner) < 0 ? 1.0f : -1.0f;  // toward the other lane
        if (!HazardsAhead(runner, side * kLaneSpacing, next.near + 12).empty()) return;
        dodge = side > 0 ? "Right" : "Left";
    }
    if (dodge == lastDodge_ && now - lastDodgeAt_ < 0.4) return;
    lastDodge_ = dodge;
    lastDodgeAt_ = now;
    Press(dodge);
}

std::vector<Autopilot::Span> Autopilot::HazardsAhead(const GameObject& runner, float lateral, float lookAhead) const {
    const Vec3 origin = runner.transform().position();
    const Vec3 forward = Flat(runner.transform().forward());
    const Vec3 right = Cross(Vec3::Up(), forward);
    std::vector<Span> found;
    for (const Collider* collider : world_->physics().colliders()) {
        const GameObject& object = collider->gameObject();
        if (!collider->enabled || !object.CompareTag("Enemy") || !object.activeInHierarchy()) continue;
        if (Distance(object.transform().position(), origin) > lookAhead + 20) continue;
        Span span{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f};
        for (const Vec3& corner : CornersOf(*collider)) {
            const Vec3 d = corner - origin;
            const float along = Dot(d, forward), across = Dot(d, right);
            span.near = std::min(span.near, along), span.far = std::max(span.far, along);
            span.left = std::min(span.left, across), span.right = std::max(span.right, across);
            span.low = std::min(span.low, d.y), span.high = std::max(span.high, d.y);
        }
        const bool inCorridor = span.right > lateral - kBodyHalfWidth && span.left < lateral + kBodyHalfWidth;
        const bool atBodyHeight = span.high > 0 && span.low < kStandingTop;
        if (inCorridor && atBodyHeight && span.far > -0.5f && span.near < lookAhead) found.push_back(span);
    }
    std::sort(found.begin(), found.end(), [](const Span& a, const Span& b) { return a.near < b.near; });
    return found;
}

float Autopilot::OffsetFromRoadCentre(const GameObject& runner) const {
    const Vec3 position = runner.transform().position();
    const Vec3 right = Cross(Vec3::Up(), Flat(runner.transform().forward()));
    float offset = 0;
    bool found = false;
    world_->VisitObjects([&](GameObject& object) {
        if (found || (object.name() != "Road" && object.name() != "Junction") || !object.parent()) return;
        const Transform& chunk = object.parent()->transform();
        const Vec3 local = chunk.InverseTransformPoint(position);
        if (std::abs(local.x) > 5.5f || local.z < -0.5f || local.z > 10.5f) return;
        offset = Dot(position - chunk.TransformPoint({0, 0, local.z}), right);
        found = true;
    });
    return offset;
}

// A player swipes once the runner is well inside a junction and still heading into it.
void Autopilot::TakeTurns(const GameObject& runner) {
    const Vec3 position = runner.transform().position();
    const Vec3 heading = Flat(runner.transform().forward());
    for (const Collider* collider : world_->physics().colliders()) {
        const auto* box = dynamic_cast<const BoxCollider*>(collider);
        if (!box || !box->enabled) continue;
        const GameObject& zone = box->gameObject();
        if (!IsTurnZone(zone) || !zone.activeInHierarchy() || Handled(zone)) continue;
        if (Dot(heading, Flat(zone.transform().forward())) < 0.99f) continue;
        const Vec3 local = zone.transform().InverseTransformPoint(position) - box->center;
        const Vec3 half = box->size * 0.5f;
        if (std::abs(local.x) > half.x || local.z > half.z || local.z < kTurnPressDepth * half.z) continue;

        zonesTaken_.emplace_back(const_cast<GameObject&>(zone));
        if (zone.CompareTag("LTurn"))
            Press("Left");
        else if (zone.CompareTag("RTurn"))
            Press("Right");
        else
            Press(random_.Value01() < 0.5f ? "Left" : "Right");
        return;
    }
}

void Autopilot::ChangeLaneNowAndThen(const GameObject& runner) {
    const double now = world_->time().time();
    if (now < nextLaneChange_) return;
    if (TurnZoneNear(runner, kQuietBeforeTurn)) return;
    // A player does not wander into a lane with something in it.
    if (!HazardsAhead(runner, kLaneSpacing, 40).empty() || !HazardsAhead(runner, -kLaneSpacing, 40).empty() ||
        !HazardsAhead(runner, 0, 40).empty())
        return;
    Random& random = random_;
    if (nextLaneChange_ > 0) Press(random.Value01() < 0.5f ? "Left" : "Right");
    nextLaneChange_ = now + random.Range(kLaneChangeMin, kLaneChangeMax);
}

bool Autopilot::TurnZoneNear(const GameObject& runner, float distance) const {
    const Vec3 position = runner.transform().position();
    for (const Collider* collider : world_->physics().colliders()) {
        const GameObject& object = collider->gameObject();
        if (IsTurnZone(object) && object.activeInHierarchy() &&
            Distance(object.transform().position(), position) < distance)
            return true;
    }
    return false;
}

bool Autopilot::Handled(const GameObject& zone) const {
    return std::any_of(zonesTaken_.begin(), zonesTaken_.end(),
                       [&](const Ref<GameObject>& taken) { return taken.get() == &zone; });
}

void Autopilot::Press(const char* button) {
    world_->input().PressButton(button);
    // A tap of the button: released again before the next frame's input.
    world_->input().ReleaseButton(button);
}

}  // namespace qv
