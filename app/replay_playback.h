#pragma once
// Re-simulating a replay: the recorded session's start is rebuilt in a fresh world with its
// saved values in memory (nothing is written anywhere), its frames and input are fed through
// the one outer loop, and what it came to is compared with what was recorded.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/score_trust.h"
#include "platform/replay_file.h"

namespace qv {

class World;

struct ReplayOutcome {
    nlohmann::json results;  // ReplayResults of the re-simulated session
    long long frames = 0;
    double wallMs = 0;
    bool endsInGameOver = false;  // a game-over panel showed at the last frame
};

// One replay file read, hashed and re-simulated for the top-score check, with the figures
// the verification table shows.
struct ExaminedReplay {
    ReplayFindings findings;
    double recordedScore = std::nan("");
    double resimulatedScore = std::nan("");
    double wallMs = 0;
    double minutes = 0;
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

// Reads, hashes and re-simulates the replay at path (never through a symbolic link).
ExaminedReplay ExamineReplay(const std::filesystem::path& path);

// --headless --replay FILE: prints the report; exit code 0, or 2 with one line for a bad file.
int RunReplayCommand(const std::filesystem::path& file);
// --headless --verify-scores: a table of the top-score entries, each verified or not and why
// (score_trust.h), then every other kept replay, verified when it re-simulates as recorded
// (json: one object a line, in that order); 0 when all verify, 1 otherwise. Reads the save
// folder only.
int VerifyScoresCommand(const std::filesystem::path& saveDir, bool json);

}  // namespace qv
