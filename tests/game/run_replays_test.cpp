// One replay per run: a session of three runs that answers the end screens writes three files,
// each re-simulating to its own run's end; the top-score entries link to their own runs' files;
// verifying reads a folder a running game holds and changes nothing; the top-score panel marks
// the entries whose replays verify, and only those.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "common/saved_keys.h"
#include "content/home/home_scene.h"
#include "platform/log.h"
#include "platform/replay_file.h"
#include "platform/save_folder_lock.h"
#include "platform/store.h"
#include "progress/top_score_marks.h"
#include "replays/score_verifier.h"
#include "session/background_work.h"
#include "services/scripted_purchasing.h"
#include "services/text_table.h"
#include "tests/game/home_fixture.h"
#include "tests/game/replay_fixture.h"

namespace qv {
namespace {

ReplayData Read(const fs::path& file) {
    ReplayData replay;
    std::string error;
    EXPECT_TRUE(ReadReplayFile(file, replay, error)) << error;
    return replay;
}

// The line of a verification table that names the file.
std::string LineOf(const std::string& table, const fs::path& file) {
    const size_t at = table.find(file.filename().string());
    return at == std::string::npos ? std::string() : table.substr(at, table.find('\n', at) - at);
}

// The top-score rank (1 first) whose entry links to the file, 0 for none.
int RankLinking(const Store& store, const fs::path& file) {
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank)
        if (store.GetString(key::HighScoreReplay(rank)) == file.filename().string()) return rank;
    return 0;
}

class RunReplaysTest : public ReplayTest {};

TEST_F(RunReplaysTest, EachRunOfASessionWithEndScreensHasItsOwnReplayThatVerifies) {
    const nlohmann::json report =
        Play({"--autoplay", "--runs", "3", "--lose-after", "60", "--revive", "none", "--seed", "1"});
    ASSERT_EQ(report["runs"].size(), 3u) << report.dump();
    const std::vector<fs::path> files = Replays();
    ASSERT_EQ(files.size(), 3u);

    Log log;
    const Store store = Store::ReadSnapshot(fs::path(save()) / Store::kFileName, log);
    int64_t lastFrames = 0;
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const ReplayData replay = Read(files[static_cast<size_t>(run - 1)]);
        EXPECT_EQ(replay.header["run"], run);
        EXPECT_EQ(replay.header["run_end"], "game_over");
        // Each file is the session up to its own run's game over, so each is longer than the last.
        EXPECT_GT(replay.frames, lastFrames);
        EXPECT_GE(replay.header["run_start_frame"].get<int64_t>(), lastFrames);
        lastFrames = replay.frames;
        const int shown = replay.header["results"]["shown_score"].get<int>();
        EXPECT_EQ(shown, std::lround(report["runs"][static_cast<size_t>(run - 1)]["score"].get<double>()));
        // The run's top-score entry links to this file, not to another run of the same score.
        const int rank = RankLinking(store, files[static_cast<size_t>(run - 1)]);
        ASSERT_GT(rank, 0);
        EXPECT_EQ(store.GetInt(key::HighScoreScore(rank)), shown);
        // The autopilot's answers to the end screens are in it, by the widget's path.
        const bool clicks = std::any_of(replay.events.begin(), replay.events.end(), [](const RecordedInput& e) {
            return e.kind == RecordedInput::Kind::WidgetClick && e.name.find("NoThanks") != std::string::npos;
        });
        EXPECT_TRUE(clicks);
    }

    test::Finished verify = Run({"--headless", "--verify-scores", "--save-dir", save()});
    EXPECT_EQ(verify.exitCode, 0) << verify.out << verify.err;
    for (const fs::path& file : files) EXPECT_NE(LineOf(verify.out, file).find(" yes "), std::string::npos) << verify.out;

    // Without the recorded clicks the last file plays one run only: they are what played again.
    ReplayData withoutClicks = Read(files[2]);
    std::erase_if(withoutClicks.events, [](const RecordedInput& e) { return e.kind == RecordedInput::Kind::WidgetClick; });
    const std::string stripped = dir_ + "/stripped.qvreplay";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(stripped, EncodeReplay(withoutClicks), error)) << error;
    const test::Finished replayed = Run({"--headless", "--replay", stripped});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_LT(nlohmann::json::parse(replayed.out)["runs"].size(), 3u) << replayed.out;

    // One input of the second run moved by a frame: that file fails, the others still verify.
    MoveOneInput(files[1], Read(files[1]).header["run_start_frame"].get<int64_t>());
    verify = Run({"--headless", "--verify-scores", "--save-dir", save()});
    EXPECT_EQ(verify.exitCode, 1) << verify.out;
    EXPECT_NE(LineOf(verify.out, files[0]).find(" yes "), std::string::npos) << verify.out;
    EXPECT_NE(LineOf(verify.out, files[1]).find(" no "), std::string::npos) << verify.out;
    EXPECT_NE(LineOf(verify.out, files[2]).find(" yes "), std::string::npos) << verify.out;
}

// Every file of the folder with its size and time of last change.
std::map<std::string, std::tuple<uintmax_t, fs::file_time_type>> Listing(const std::string& folder) {
    std::map<std::string, std::tuple<uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
}

TEST_F(RunReplaysTest, VerifyingReadsAFolderARunningGameHoldsAndChangesNothing) {
    Play({"--autoplay", "--runs", "1", "--lose-after", "15", "--revive", "none", "--seed", "3"});
    const SaveFolderLock held = SaveFolderLock::Acquire(save());
    ASSERT_TRUE(held.held());
    const auto before = Listing(save());

    const test::Finished json = Run({"--headless", "--verify-scores", "--json", "--save-dir", save()});
    EXPECT_EQ(json.exitCode, 0) << json.out << json.err;
    const nlohmann::json line = nlohmann::json::parse(json.out, nullptr, false);
    ASSERT_TRUE(line.is_object()) << json.out;
    EXPECT_EQ(line["file"], Replays().at(0).filename().string());
    EXPECT_EQ(line["rank"], 1);
    EXPECT_EQ(line["verified"], true);
    EXPECT_EQ(Listing(save()), before);
}

// Children of this process now, as Linux lists them for each of its threads.
int ChildProcesses() {
    int children = 0;
    for (const auto& task : fs::directory_iterator("/proc/self/task")) {
        std::ifstream list(task.path() / "children");
        for (std::string pid; list >> pid;) ++children;
    }
    return children;
}

// The panel's marks come from re-simulations in this process, on a thread of their own or a
// slice a frame where there are none; no child process is started for them.
class TopScorePanelMarks : public RunReplaysTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TopScorePanelMarks, MarkTheEntriesWhoseReplaysVerifyWithNoChildProcess) {
    Play({"--autoplay", "--runs", "2", "--lose-after", "15", "--revive", "none", "--seed", "3"});
    const std::vector<fs::path> files = Replays();
    ASSERT_EQ(files.size(), 2u);
    MoveOneInput(files[1], Read(files[1]).header["run_start_frame"].get<int64_t>());

    testing::HomeScene home;
    home.world.OpenStore(fs::path(save()) / Store::kFileName);
    home.Load();
    home.CloseSplash();
    home.Press(home_path::kBar + "/Scores");
    const int good = RankLinking(home.world.store(), files[0]), edited = RankLinking(home.world.store(), files[1]);
    ASSERT_GT(good, 0);
    ASSERT_GT(edited, 0);
    const auto mark = [&](int rank) {
        return home.TextOf(home_path::kTopScorePanel + "/LocalScores/ScoreList/Row" + std::to_string(rank) + "/Verified");
    };
    EXPECT_EQ(mark(good), "");

    const bool onAThread = GetParam();
    std::unique_ptr<BackgroundWorker> worker;
    if (onAThread) worker = std::make_unique<ThreadWorker>();
    else worker = std::make_unique<FrameSliceWorker>();
    ScoreVerifier verifier(save(), std::move(worker));
    const int childrenBefore = ChildProcesses();
    int mostChildren = childrenBefore;
    int framesWhileBusy = 0;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    do {
        home.Frames(1);
        verifier.Poll(home.world);
        mostChildren = std::max(mostChildren, ChildProcesses());
        framesWhileBusy += verifier.busy();
    } while (verifier.busy() && std::chrono::steady_clock::now() < giveUp);
    ASSERT_FALSE(verifier.busy());
    EXPECT_GT(framesWhileBusy, 0) << "the check ran beside the frames, not inside the first one";
    EXPECT_EQ(mostChildren, childrenBefore) << "verifying started a child process";

    ASSERT_NE(TopScoreMarks::instance(home.world).get(), nullptr);
    EXPECT_TRUE(TopScoreMarks::instance(home.world)->IsMarked(good));
    EXPECT_FALSE(TopScoreMarks::instance(home.world)->IsMarked(edited));
    EXPECT_EQ(mark(good), TextTable::instance(home.world)->GetText("VerifiedID"));
    EXPECT_NE(mark(good), "");
    EXPECT_EQ(mark(edited), "");
    EXPECT_TRUE(home.world.log().Contains("top score " + std::to_string(edited) + " not verified: "));
}

// Two entries linking one file: the higher one is marked, and the lower one's answer (not
// verified) does not take the higher one's mark away.
TEST_F(RunReplaysTest, OneFileLinkedTwiceMarksTheHigherEntryOnly) {
    Play({"--autoplay", "--runs", "2", "--lose-after", "15", "--revive", "none", "--seed", "3"});
    testing::HomeScene home;
    home.world.OpenStore(fs::path(save()) / Store::kFileName);
    Store& store = home.world.store();
    ASSERT_FALSE(store.GetString(key::HighScoreReplay(1)).empty());
    store.SetString(key::HighScoreReplay(2), store.GetString(key::HighScoreReplay(1)));
    store.SetString(key::HighScoreReplayHash(2), store.GetString(key::HighScoreReplayHash(1)));
    home.Load();
    home.CloseSplash();
    home.Press(home_path::kBar + "/Scores");
    ScoreVerifier verifier(save(), std::make_unique<FrameSliceWorker>());
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    do {
        home.Frames(1);
        verifier.Poll(home.world);
    } while (verifier.busy() && std::chrono::steady_clock::now() < giveUp);
    ASSERT_FALSE(verifier.busy());
    ASSERT_NE(TopScoreMarks::instance(home.world).get(), nullptr);
    EXPECT_TRUE(TopScoreMarks::instance(home.world)->IsMarked(1));
    EXPECT_FALSE(TopScoreMarks::instance(home.world)->IsMarked(2));
    EXPECT_TRUE(home.world.log().Contains("top score 2 not verified: its replay already verifies a higher entry"));
}

INSTANTIATE_TEST_SUITE_P(Workers, TopScorePanelMarks, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& worker) { return worker.param ? "OnAThread" : "ASliceAFrame"; });

// A task that would never end on its own: counts its slices until it is stopped.
class EndlessTask : public BackgroundTask {
public:
    explicit EndlessTask(std::atomic<int>& slices) : slices_(slices) {}
    bool RunSlice(const std::atomic<bool>&) override {
        ++slices_;
        return false;
    }

private:
    std::atomic<int>& slices_;
};

// Quitting while a check runs stops it: Stop returns (a task that never ends would hang it),
// and a stopped check hands over no answer later.
TEST_F(RunReplaysTest, AVerificationStillRunningIsStoppedAndAnswersNothing) {
    std::atomic<int> slices = 0;
    ThreadWorker thread;
    thread.Start(std::make_unique<EndlessTask>(slices));
    EXPECT_TRUE(thread.busy());
    thread.Stop();
    EXPECT_FALSE(thread.busy());
    const int afterStop = slices;
    EXPECT_EQ(slices, afterStop) << "the task ran on after Stop returned";

    // Without threads: one slice per frame's Poll, on the caller's thread.
    std::atomic<int> sliced = 0;
    FrameSliceWorker frames;
    frames.Start(std::make_unique<EndlessTask>(sliced));
    frames.Poll();
    frames.Poll();
    EXPECT_EQ(sliced, 2);

    Play({"--autoplay", "--runs", "1", "--lose-after", "120", "--revive", "none", "--seed", "3"});
    testing::HomeScene home;
    home.world.OpenStore(fs::path(save()) / Store::kFileName);
    home.Load();
    ScoreVerifier verifier(save(), std::make_unique<ThreadWorker>());
    verifier.Poll(home.world);
    ASSERT_TRUE(verifier.busy());
    verifier.Stop();
    EXPECT_FALSE(verifier.busy());
    home.Frames(2);
    verifier.Poll(home.world);
    EXPECT_TRUE(verifier.verified().empty());
    EXPECT_FALSE(home.world.log().Contains("not verified"));
}

// A re-simulation's log is its own: a session whose purchase was cancelled logged "Buy Product
// Failed" when it was played; verifying its replay says whether it verifies and prints none of
// the session's lines again (they came back on stderr after every later game over).
TEST_F(RunReplaysTest, VerifyingAReplayEchoesNoneOfItsSessionsLogLines) {
    Play({"--autoplay", "--runs", "1", "--lose-after", "5", "--revive", "none", "--seed", "3"});
    ReplayData replay = Read(Replays().at(0));
    // The same start, on the home screen, where the player opens the shop and cancels a purchase.
    replay.header["scene"] = "Home";
    replay.header["purchases"] = static_cast<int>(PurchaseScript::Cancel);
    replay.header.erase("results");
    replay.frames = 120;
    replay.events.clear();
    const std::pair<int64_t, std::string> clicks[] = {{5, home_path::kSplash},
                                                      {20, home_path::kBar + "/Store"},
                                                      {40, home_path::kStorePanel + "/SwapStore"},
                                                      {60, home_path::kStorePanel + "/CoinStore/Pack0"}};
    for (const auto& [frame, path] : clicks) {
        RecordedInput click;
        click.kind = RecordedInput::Kind::WidgetClick;
        click.frame = frame;
        click.name = path;
        replay.events.push_back(click);
    }
    const fs::path file = Replays().at(0).parent_path() / "run-cancelled-purchase.qvreplay";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(file, EncodeReplay(replay), error)) << error;

    // Replayed on its own, it shows its warnings as a run does: the purchase was cancelled in it.
    const test::Finished replayed = Run({"--headless", "--replay", file.string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    ASSERT_NE(replayed.err.find("Buy Product Failed"), std::string::npos) << replayed.err;

    const test::Finished verify = Run({"--headless", "--verify-scores", "--save-dir", save()});
    EXPECT_NE(LineOf(verify.out, file), "") << verify.out;
    EXPECT_EQ(verify.err.find("Buy Product Failed"), std::string::npos) << verify.err;
    EXPECT_EQ(verify.err, "");
}

}  // namespace
}  // namespace qv
