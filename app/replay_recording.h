#pragma once
// Every session of the game is recorded: its start (seed, scene, character, the saved values
// it reads, how services answer, the device clock) and its input, frame by frame. At the end
// the replay is written to the save folder's "replays" folder, which keeps the last
// kKeptRuns sessions, the best one and every one a top-score entry links to.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/input_recording.h"

namespace qv {

class World;
struct Options;
struct RunFigures;

inline constexpr std::string_view kReplayGameVersion = "quorvane 1.0 sim 1";  // bump when the simulation changes
inline constexpr std::string_view kReplayFolder = "replays";
inline constexpr std::string_view kReplayExtension = ".qvreplay";
inline constexpr int kKeptRuns = 10;

// The start of a session, taken just before its first scene loads: what the run depends on.
nlohmann::json ReplayStartHeader(World& world, const Options& options, const std::string& scene,
                                 uint64_t clockStartTicks);
// The day-related start of a header: the device clock's UTC offset (so the day the clock
// gives is the recorded one) and, for a session started with --daily, daily mode on its day.
// Call before the first scene loads.
void RestoreDailyStart(World& world, const nlohmann::json& header);
// Puts the values a header's "store" holds into the world's saved store.
void RestoreStoredValues(World& world, const nlohmann::json& stored);
// Makes the world's device clock a function of the recording: the header's start ticks plus
// the game's unscaled time (fixed frames) or the recorded frame times (*elapsedMicros).
void InstallReplayClock(World& world, uint64_t startTicks, bool fixedFrames, const uint64_t* elapsedMicros);
// What the session came to: score, coins, distance, game seconds, state and path hashes.
nlohmann::json ReplayResults(World& world, const RunFigures& figures);

// Writes the finished session's replay, prunes the folder and links top-score entries to
// their replays. Returns the file written, or empty with error set.
std::filesystem::path SaveSessionReplay(World& world, const RunFigures& figures, const InputRecorder& recorder,
                                        nlohmann::json header, const std::filesystem::path& saveDir,
                                        std::string& error);

}  // namespace qv
