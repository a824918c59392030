#pragma once
// A player for headless runs. It looks at the scene as a player looks at the
// screen (where the runner and the road are, which turn zones and hazards
// are near, how high they stand) and presses the named buttons a player
// would press; it never calls into the game's classes.

#include <vector>

#include "platform/object.h"
#include "platform/random.h"
#include "platform/ref.h"

namespace qv {

class World;
class Collider;

class Autopilot {
public:
    // Starts playing the world's current run; call once before the first frame.
    // The autopilot draws its choices from a generator of its own, so playing
    // never shifts the game's random sequence.
    void Attach(World& world, uint64_t seed);
    // Decides this frame's presses; call once before each frame while attached.
    void Think();

    // Fraction of a turn zone's length, from its centre, the runner passes before the swipe.
    static constexpr float kTurnPressDepth = 0.0f;
    // No lane change while a turn zone is this close (world units).
    static constexpr float kQuietBeforeTurn = 30.0f;
    // Seconds between lane changes, drawn from this range.
    static constexpr float kLaneChangeMin = 2.0f, kLaneChangeMax = 6.0f;

private:
    // Where a hazard stands as seen from the runner: along its heading, to its right, above its feet.
    struct Span {
        float near = 0, far = 0, left = 0, right = 0, low = 0, high = 0;
    };
    void DodgeHazards(const GameObject& runner);
    // Hazards ahead in a corridor of the runner's frame, nearest first.
    std::vector<Span> HazardsAhead(const GameObject& runner, float lateral, float lookAhead) const;
    // The runner's sideways offset from the centre line of the road it stands on, or 0.
    float OffsetFromRoadCentre(const GameObject& runner) const;
    void TakeTurns(const GameObject& runner);
    void ChangeLaneNowAndThen(const GameObject& runner);
    bool TurnZoneNear(const GameObject& runner, float distance) const;
    bool Handled(const GameObject& zone) const;
    void Press(const char* button);

    World* world_ = nullptr;
    Random random_;
    std::vector<Ref<GameObject>> zonesTaken_;
    double nextLaneChange_ = 0;
    // Runner speed as seen between frames (units per second).
    Vec3 lastPosition_;
    double lastTime_ = -1;
    float speed_ = 0;
    // The last dodge, so one hazard is not answered twice.
    const char* lastDodge_ = nullptr;
    double lastDodgeAt_ = -1;
};

}  // namespace qv
