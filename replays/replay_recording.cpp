#include "replays/replay_recording.h"

#include "common/play_score.h"
#include "common/saved_keys.h"
#include "platform/hex_text.h"
#include "platform/state_hash.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "progress/run_rewards.h"
#include "session/session.h"

namespace qv {

nlohmann::json ReplayStartHeader(const Session& session) {
    nlohmann::json header = session.startRecord();
    header["game_version"] = std::string(kReplayGameVersion);
    return header;
}

nlohmann::json ReplayResults(World& world, const RunFigures& figures) {
    // The report reads the top-score table, whose keeper is made on first use: made first here,
    // the hash covers the same objects as the report's.
    HighScoreManager::_instance(world);
    const PlayScore* score = PlayScore::instance(world).get();
    const float points = score ? score->score : 0.0f;
    return {
        {"score", points},
        {"shown_score", RunRewards::ShownScore(points)},
        {"coins", score ? score->coinsCollected : 0},
        {"distance", world.store().GetInt(key::kStatDistanceRun)},
        {"game_seconds", world.time().time()},
        {"state_hash", HexText(HashWorldState(world))},
        {"path_hash", HexText(figures.pathHash)},
    };
}

}  // namespace qv
