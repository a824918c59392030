#pragma once
// The command-line forms that re-simulate recorded sessions, each in this process.

#include <filesystem>

namespace qv {

// --headless --replay FILE: prints the report; exit code 0, or 2 with one line for a bad file.
int RunReplayCommand(const std::filesystem::path& file);
// --headless --replay FILE --ghost-path: prints the daily run's path; 0, or 2 with one line.
int GhostPathCommand(const std::filesystem::path& file);
// --headless --verify-scores: a table of the top-score entries, each verified or not and why
// (replays/score_trust.h), then every other kept replay, verified when it re-simulates as
// recorded (json: one object a line, in that order); 0 when all verify, 1 otherwise. Reads the
// save folder only.
int VerifyScoresCommand(const std::filesystem::path& saveDir, bool json);

}  // namespace qv
