#pragma once
// Where a sound of the road sits between the speakers: by how far its source stands to the
// runner's left or right, so a missile launched from the other lane is heard from that side.
// Sound only: nothing of the run reads it.

#include "platform/math.h"

namespace qv {

class World;

// The widest a road sound pans: the far speaker still carries some of it.
inline constexpr float kWidestRoadPan = 0.8f;
// How far a lane change's swish moves toward the side the runner steps to.
inline constexpr float kLaneChangePan = 0.6f;

// -kWidestRoadPan (well to the runner's left) ... +kWidestRoadPan (well to its right); 0 without
// a runner.
float PanToward(const World& world, const Vec3& position);

}  // namespace qv
