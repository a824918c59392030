#include "replays/replay_verification.h"

#include "common/saved_keys.h"
#include "platform/replay_file.h"
#include "platform/store.h"
#include "replays/replay_playback.h"

namespace qv {

std::vector<LinkedReplay> LinkedReplays(const Store& store) {
    std::vector<LinkedReplay> links;
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) {
        std::string link = store.GetString(key::HighScoreReplay(rank));
        if (!link.empty() && store.HasKey(key::HighScoreScore(rank))) links.push_back({std::move(link), rank});
    }
    return links;
}

Verification VerifyReplay(const std::filesystem::path& path, int rank, const std::atomic<bool>* stop) {
    Verification v;
    v.file = path.filename().string();
    v.rank = rank;
    ReplayData replay;
    if (!ReadReplayFile(path, replay, v.error) || !CheckReplayHeader(replay, v.error)) return v;
    // A replay without results (or with a damaged record of them) simply does not verify.
    nlohmann::json recorded = replay.header.contains("results") ? replay.header["results"] : nlohmann::json();
    if (!recorded.is_object()) recorded = nlohmann::json::object();
    if (recorded.contains("score") && recorded["score"].is_number()) v.recordedScore = recorded["score"].get<double>();
    ReplayRun how;
    how.stop = stop;
    const ReplayOutcome outcome = SimulateReplay(replay, how);
    v.stopped = outcome.stopped;
    v.verified = !outcome.stopped && ResultsMatch(recorded, outcome.results);
    v.resimulatedScore = outcome.results["score"].get<double>();
    v.wallMs = outcome.wallMs;
    v.minutes = outcome.results["game_seconds"].get<double>() / 60;
    return v;
}

}  // namespace qv
