#pragma once
// The live game's session: the setup the command line asks for, and the features that follow it.

#include <string>

#include "session/session_setup.h"

namespace qv {

class Session;
struct Options;

// The session options ask for, on saveDir; dailyDate: today's (UTC) for --daily, else empty.
SessionSetup LiveSessionSetup(const Options& options, const std::filesystem::path& saveDir,
                            const std::string& dailyDate);
// Registers the live game's observers, in this order: each run's replay, the top-score panel's
// verified marks (window only: a headless run shows no panel), the daily ghost, the day's best.
void ObserveLiveSession(Session& session, const Options& options, const std::filesystem::path& saveDir);

}  // namespace qv
