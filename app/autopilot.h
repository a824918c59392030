#pragma once
// A player for headless runs. It looks at the scene as a player looks at the
// screen (where the runner is, which turn zones and buildings are near) and
// presses the named buttons a player would press; it never calls into the
// game's classes.

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class World;
class Collider;

class Autopilot {
public:
    // Starts playing the world's current run; call once before the first frame.
    void Attach(World& world);
    // Decides this frame's presses; call once before each frame while attached.
    void Think();

    // Fraction of a turn zone's length, from its centre, the runner passes before the swipe.
    static constexpr float kTurnPressDepth = 0.0f;
    // No lane change while a turn zone is this close (world units).
    static constexpr float kQuietBeforeTurn = 30.0f;
    // Seconds between lane changes, drawn from this range.
    static constexpr float kLaneChangeMin = 2.0f, kLaneChangeMax = 6.0f;

private:
    void TakeTurns(const GameObject& runner);
    void ChangeLaneNowAndThen(const GameObject& runner);
    bool TurnZoneNear(const GameObject& runner, float distance) const;
    bool Handled(const GameObject& zone) const;
    void Press(const char* button);

    World* world_ = nullptr;
    std::vector<Ref<GameObject>> zonesTaken_;
    double nextLaneChange_ = 0;
};

}  // namespace qv
