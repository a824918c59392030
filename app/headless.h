#pragma once
// The report of a headless run: one JSON object on stdout.

#include "session/run_figures.h"

namespace qv {

class World;
struct Options;

// Prints the report of a run that took frames frames and wallMs real milliseconds.
void PrintHeadlessReport(World& world, const Options& options, long long frames, double wallMs,
                         const RunFigures& figures);

}  // namespace qv
