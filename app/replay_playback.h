#pragma once
// Re-simulating a replay: the recorded session's start is rebuilt in a fresh world with its
// saved values in memory (nothing is written anywhere), its frames and input are fed through
// the one outer loop, and what it came to is compared with what was recorded.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/replay_file.h"

namespace qv {

class World;

struct ReplayOutcome {
    nlohmann::json results;  // ReplayResults of the re-simulated session
    long long frames = 0;
    double wallMs = 0;
};

// False with one line in error when the header is not one this game can re-simulate.
bool CheckReplayHeader(const ReplayData& replay, std::string& error);
// Re-simulates a checked replay; printReport prints the headless run report as a run would.
// afterFrame, when given, sees the world after each frame (0 = the first).
ReplayOutcome SimulateReplay(const ReplayData& replay, bool printReport,
                             const std::function<void(World&, int64_t frame)>& afterFrame = {});
// True when the re-simulated session ends where the recorded one did and took the same path
// (score, distance, state and path hashes).
bool ResultsMatch(const nlohmann::json& recorded, const nlohmann::json& resimulated);

// --headless --replay FILE: prints the report; exit code 0, or 2 with one line for a bad file.
int RunReplayCommand(const std::filesystem::path& file);
// --headless --verify-scores: a table of every kept replay (json: one object a line, those the
// top scores link to first); 0 when all verify, 1 otherwise. Reads the save folder only.
int VerifyScoresCommand(const std::filesystem::path& saveDir, bool json);

}  // namespace qv
