#pragma once
// The path of the daily ghost: where the runner of the day's best was at each frame of its
// run, as its re-simulation gives it (and --ghost-path prints it), and where it was between frames.

#include <string>
#include <vector>

#include "platform/math.h"

namespace qv {

// The runner's placement at the end of one frame of the daily run.
struct GhostPlacement {
    double seconds = 0;  // game time since the daily run's start
    Vec3 position;
    Quat rotation = Quat::Identity();
};

// One line per frame: seconds, position x y z, rotation x y z w; floats exact (9 digits).
std::string GhostPathText(const std::vector<GhostPlacement>& path);
// False with a one-line reason for text that is not such a path (empty, short, unordered, not finite).
bool ParseGhostPath(const std::string& text, std::vector<GhostPlacement>& path, std::string& error);
// The placement at seconds into the run: between the two frames around it; the last one once
// the path has ended (the ghost stays where its run was lost).
GhostPlacement GhostPlacementAt(const std::vector<GhostPlacement>& path, double seconds);

}  // namespace qv
