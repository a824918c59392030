#pragma once
// Re-simulating a replay: the recorded session's start is rebuilt in a session of its own with
// its saved values in memory (nothing is written anywhere), its frames and input are fed
// through the one outer loop, and what it came to is compared with what was recorded.

#include <atomic>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/replay_file.h"
#include "session/session_setup.h"

namespace qv {

class World;
class Session;

struct ReplayOutcome {
    nlohmann::json results;  // ReplayResults of the re-simulated session
    long long frames = 0;
    double wallMs = 0;
    bool stopped = false;  // ended early by ReplayRun::stop: the results are of no use
    bool endsInGameOver = false;  // a game-over panel showed at the last frame
};

// How a re-simulation runs, beyond the replay itself.
struct ReplayRun {
    // Which of its log lines reach stderr: a check in the background shows none of them.
    LogEcho echo = LogEcho::Nothing;
    // Sees the world after each frame (0 = the first), when given.
    std::function<void(World&, int64_t frame)> afterFrame;
    // Ends the re-simulation early once it turns true (the game quits), when given.
    const std::atomic<bool>* stop = nullptr;
    // Sees the session at its end, before it goes (the headless report), when given.
    std::function<void(Session&, const ReplayOutcome&)> atEnd;
};

// False with one line in error when the header is not one this game can re-simulate.
bool CheckReplayHeader(const ReplayData& replay, std::string& error);
// The session a checked replay's header says was played, to be re-simulated from replay.
SessionSetup ReplaySessionSetup(const ReplayData& replay, LogEcho echo);
// Re-simulates a checked replay in a session of its own (its own world, store and log: it
// touches nothing outside itself, so it may run on any thread).
ReplayOutcome SimulateReplay(const ReplayData& replay, const ReplayRun& how = {});
// True when the re-simulated session ends where the recorded one did and took the same path
// (score, distance, state and path hashes).
bool ResultsMatch(const nlohmann::json& recorded, const nlohmann::json& resimulated);

}  // namespace qv
