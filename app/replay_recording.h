#pragma once
// Every session of the game is recorded: its start (seed, scene, character, the saved values
// it reads, how services answer, the device clock) and its input, frame by frame. Each run's
// replay is the recording up to that run's end (see run_replays.h), kept in the save folder's
// "replays" folder (see replay_folder.h).

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace qv {

class World;
struct Options;
struct RunFigures;

inline constexpr std::string_view kReplayGameVersion = "quorvane 1.0 sim 4";  // bump when the simulation changes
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

}  // namespace qv
