#pragma once
// Every session of the game is recorded: its start (seed, scene, character, the saved values
// it reads, how services answer, the device clock) and its input, frame by frame. Each run's
// replay is the recording up to that run's end (see run_replays.h), kept in the save folder's
// "replays" folder (see replay_folder.h).

#include <nlohmann/json.hpp>
#include <string_view>

namespace qv {

class World;
class Session;
struct RunFigures;

inline constexpr std::string_view kReplayGameVersion = "quorvane 1.0 sim 4";  // bump when the simulation changes
inline constexpr std::string_view kReplayFolder = "replays";
inline constexpr std::string_view kReplayExtension = ".qvreplay";
inline constexpr int kKeptRuns = 10;

// The header a recorded session's replays start from: its start record and this game's version.
nlohmann::json ReplayStartHeader(const Session& session);
// What the session came to: score, coins, distance, game seconds, state and path hashes.
nlohmann::json ReplayResults(World& world, const RunFigures& figures);

}  // namespace qv
