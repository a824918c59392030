#pragma once
// A hash of what a world holds now: every object's name, tag, active flag and
// placement, leaving out objects that are only drawn (they are no part of the
// game). Two runs with the same seed, frame rate and input end with the same
// hash.

#include <cstdint>

namespace qv {

class World;

uint64_t HashWorldState(World& world);

}  // namespace qv
