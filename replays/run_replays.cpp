#include "replays/run_replays.h"

#include "common/play_score.h"
#include "common/saved_keys.h"
#include "platform/input_recording.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/run_rewards.h"
#include "replays/replay_folder.h"
#include "replays/replay_recording.h"
#include "runner/player_movement.h"
#include "session/save_identity.h"
#include "session/session.h"

namespace qv {

namespace {

// The top-score table's scores as the store holds them; reading makes no keeper.
std::vector<int> TableScores(const Store& store) {
    std::vector<int> scores;
    for (int rank = 1; rank <= key::kTopScoreRanks && store.HasKey(key::HighScoreScore(rank)); ++rank)
        scores.push_back(store.GetInt(key::HighScoreScore(rank)));
    return scores;
}

}  // namespace

RunReplays::RunReplays(Session& session, std::filesystem::path saveDir)
    : world_(session.world()), recorder_(*session.recorder()), startHeader_(ReplayStartHeader(session)),
      folder_(std::move(saveDir) / kReplayFolder) {
    // Every replay of the session holds its input from the first frame: kept on disk as it comes,
    // it costs no memory however long the session. Where no file can be made it stays in memory,
    // and the first replay that cannot be saved says why.
    std::string error;
    if (MakePrivateFolder(folder_, error)) session.recorder()->KeepEventsIn(folder_, error);
}

void RunReplays::AfterFrame(Session& session) {
    const RunFigures& figures = session.figures();
    PlayerMovement* runner = PlayerMovement::instance(world_).get();
    if (runner && runner_.get() != runner) {
        runner_ = runner;
        ++run_;
        runStartFrame_ = recorder_.frames() - 1;
        tableAtStart_ = TableScores(world_.store());
        saved_ = false;
    }
    if (figures.runs.size() > gameOversSeen_) {
        gameOversSeen_ = figures.runs.size();
        if (!saved_) Save(figures, RunEnd::GameOver);
    }
    ReportWriter();
}

void RunReplays::Finish(Session& session) {
    if (!saved_) Save(session.figures(), RunEnd::Quit);
    writer_.Wait();
    ReportWriter();
    RepairTopScoreLinks(world_, folder_);
}

const std::vector<std::filesystem::path>& RunReplays::written() {
    ReportWriter();
    return written_;
}

void RunReplays::Save(const RunFigures& figures, RunEnd end) {
    nlohmann::json header = startHeader_;
    header["run"] = run_;
    header["run_start_frame"] = runStartFrame_;
    header["run_end"] = end == RunEnd::GameOver ? "game_over" : "quit";
    header["results"] = ReplayResults(world_, figures);
    // A store reset took the save's identity with it: it stays the one this session records.
    if (SaveIdOf(world_.store()).empty() && header["save_id"].is_string())
        world_.store().SetString(key::kSaveId, header["save_id"].get<std::string>());
    const std::string name = NewReplayName(run_);
    // Only a game over enters a score.
    if (end == RunEnd::GameOver) LinkNewEntry(name);
    writer_.Save(folder_ / name, EncodeRecordedReplay(recorder_, std::move(header)), TopScoreLinks(world_.store()));
    saved_ = true;
}

void RunReplays::LinkNewEntry(const std::string& fileName) {
    Store& store = world_.store();
    const std::vector<int> table = TableScores(store);
    // The entry went in below every equal score: the first rank that differs from before.
    size_t rank = 0;
    while (rank < table.size() && rank < tableAtStart_.size() && table[rank] == tableAtStart_[rank]) ++rank;
    const PlayScore* score = PlayScore::instance(world_).get();
    if (rank >= table.size() || !score || table[rank] != RunRewards::ShownScore(score->score)) return;
    // Each link is a file name and its content hash; the hash of the new one comes when the
    // file is on disk (ReportWriter).
    std::vector<std::string> links = TopScoreLinks(store), hashes;
    for (int r = 1; r <= key::kTopScoreRanks; ++r) hashes.push_back(store.GetString(key::HighScoreReplayHash(r)));
    links.insert(links.begin() + static_cast<long>(rank), fileName);
    hashes.insert(hashes.begin() + static_cast<long>(rank), std::string());
    links.resize(key::kTopScoreRanks);
    hashes.resize(key::kTopScoreRanks);
    auto keep = [&](const std::string& valueKey, const std::string& value, bool linked) {
        if (!linked || value.empty()) {
            if (store.HasKey(valueKey)) store.DeleteKey(valueKey);
        } else if (store.GetString(valueKey) != value) {
            store.SetString(valueKey, value);
        }
    };
    for (size_t i = 0; i < links.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const bool linked = i < table.size() && !links[i].empty();
        keep(key::HighScoreReplay(r), links[i], linked);
        keep(key::HighScoreReplayHash(r), hashes[i], linked);
    }
    tableAtStart_ = table;
}

void RunReplays::ReportWriter() {
    for (const std::string& error : writer_.TakeErrors()) world_.log().Warning(error);
    Store& store = world_.store();
    for (WrittenReplay& file : writer_.TakeWritten()) {
        // The entry that links to this file by name now names it by content too.
        for (int rank = 1; rank <= key::kTopScoreRanks; ++rank)
            if (store.GetString(key::HighScoreReplay(rank)) == file.path.filename().string() &&
                store.GetString(key::HighScoreReplayHash(rank)) != file.contentHash)
                store.SetString(key::HighScoreReplayHash(rank), file.contentHash);
        written_.push_back(std::move(file.path));
    }
}

}  // namespace qv
