#pragma once

namespace qv {

class World;
struct Options;

// Runs the loaded world with a fixed frame time and prints one JSON report.
int RunHeadless(World& world, const Options& options);

}  // namespace qv
