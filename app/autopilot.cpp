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

}  // namespace

void Autopilot::Attach(World& world) {
    world_ = &world;
    zonesTaken_.clear();
    nextLaneChange_ = 0;
}

void Autopilot::Think() {
    if (!world_) return;
    const GameObject* runner = world_->FindWithTag("Player");
    if (!runner) return;
    std::erase_if(zonesTaken_, [](const Ref<GameObject>& zone) { return !zone; });
    TakeTurns(*runner);
    ChangeLaneNowAndThen(*runner);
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
            Press(world_->random().Value01() < 0.5f ? "Left" : "Right");
        return;
    }
}

void Autopilot::ChangeLaneNowAndThen(const GameObject& runner) {
    const double now = world_->time().time();
    if (now < nextLaneChange_) return;
    if (TurnZoneNear(runner, kQuietBeforeTurn)) return;
    Random& random = world_->random();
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
