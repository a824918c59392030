#pragma once
// The report of a headless run: one JSON object on stdout.

#include <string>

#include "session/run_figures.h"

namespace qv {

class World;
struct Options;

// The report of a run that took frames frames and wallMs real milliseconds, as one JSON object.
std::string HeadlessReportJson(World& world, const Options& options, long long frames, double wallMs,
                               const RunFigures& figures);
// Prints that report on stdout.
void PrintHeadlessReport(World& world, const Options& options, long long frames, double wallMs,
                         const RunFigures& figures);

}  // namespace qv
