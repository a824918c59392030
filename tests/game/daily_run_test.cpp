// The daily run: the day's seed lays the same track whatever the session did before; the day
// is the recorded clock's, so a replay plays it on any other day; the day's best is kept only
// when beaten, its ghost's path is the recorded runner's path, and a session raced beside the
// ghost re-simulates (without it) to the same state.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "daily/ghost_path.h"
#include "common/daily_run.h"
#include "common/daily_seed.h"
#include "content/home/home_scene.h"
#include "content/scenes/scenes.h"
#include "platform/clock.h"
#include "platform/replay_file.h"
#include "platform/ui_layout.h"
#include "screens/loading_screen.h"
#include "services/install_services.h"
#include "tests/game/game_process.h"
#include "tests/game/home_fixture.h"
#include "tests/game/replay_fixture.h"
#include "track/chunk_info.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t kDay = 86400ull * DeviceClock::kTicksPerSecond;
// Noon of 2026-12-23 (ticks since 0001-01-01).
constexpr uint64_t kNoonOfTheDay = (719162ull + 20810ull) * kDay + kDay / 2;
constexpr int kDailyFrames = 900;  // 15 s of the daily run

// What the track holds: each chunk's objects, their names, activity and places.
std::string TrackOf(World& world) {
    std::string track;
    world.VisitObjects([&](GameObject& object) {
        if (!object.GetComponent<ChunkInfo>()) return;
        auto describe = [&](auto& self, const GameObject& o) -> void {
            const Vec3 p = o.transform().position();
            track += o.name() + (o.activeSelf() ? "+" : "-") + std::to_string(p.x) + "," + std::to_string(p.y) +
                     "," + std::to_string(p.z) + ";";
            for (const auto& child : o.children()) self(self, *child);
        };
        describe(describe, object);
        track += "\n";
    });
    return track;
}

// Frames until the run scene is the active one (the daily run's first frame included).
void FramesUntilTheRun(testing::HomeScene& home) {
    for (int i = 0; i < 1200 && home.world.activeScene().name() != "GamePlay"; ++i) {
        if (LoadingScreen* loading = home.world.FindComponent<LoadingScreen>()) loading->TriggerStart();
        home.Frames(1);
    }
    ASSERT_EQ(home.world.activeScene().name(), "GamePlay");
}

TEST(DailyRun, TheDaysTrackIsTheSameWhateverTheSessionDidBefore) {
    std::string track;
    {
        // One player opens the game and presses Daily run at once.
        testing::HomeScene first;
        first.world.clock().SetSource([] { return kNoonOfTheDay; });
        first.world.clock().SetUtcOffsetSeconds(0);
        first.Load();
        first.CloseSplash();
        first.Press(home_path::kDailyRun);
        FramesUntilTheRun(first);
        first.Frames(kDailyFrames - 1);
        track = TrackOf(first.world);
        const GameObject* label = first.world.FindByPath("HUD/DailyLabel");
        ASSERT_NE(label, nullptr);
        const std::string shown = label->GetComponent<Text>()->text;
        EXPECT_TRUE(shown.size() > 11 && shown.ends_with(" 2026-12-23")) << shown;
    }
    ASSERT_FALSE(track.empty());

    // Another, on another seed, plays an ordinary run first, then the day's.
    World second(77);
    SetUpGame(second);
    InstallServices(second, ServiceSetup{});
    second.LoadSceneNow(kGamePlayScene);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) second.Frame(testing::HomeScene::kFrame);
    };
    frames(700);
    const std::string ordinary = TrackOf(second);
    EXPECT_EQ(second.FindByPath("HUD/DailyLabel"), nullptr);
    DailyRun::Enter(second, "2026-12-23");
    second.LoadScene(kGamePlayScene);
    frames(kDailyFrames);
    EXPECT_EQ(TrackOf(second), track);
    EXPECT_NE(ordinary, track) << "an ordinary run of another seed lays another track";

    // Back home, the next run is an ordinary one on the session's seed again.
    DailyRun::Leave(second);
    second.LoadScene(kGamePlayScene);
    frames(1);
    EXPECT_EQ(DailyRun::Current(second), nullptr);
    EXPECT_EQ(second.seed(), 77u);
}

TEST(GhostPath, ReadsBackExactlyAndPlacesBetweenFrames) {
    const std::vector<GhostPlacement> path = {
        {0.0, {0, 0, 0}, Quat::Identity()},
        {0.5, {1.0f / 3, 2, -4}, Quat::AngleAxis(90, Vec3::Up())},
        {1.0, {2, 2, -8}, Quat::AngleAxis(90, Vec3::Up())},
    };
    std::vector<GhostPlacement> read;
    std::string error;
    ASSERT_TRUE(ParseGhostPath(GhostPathText(path), read, error)) << error;
    ASSERT_EQ(read.size(), path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_EQ(read[i].seconds, path[i].seconds);
        EXPECT_EQ(std::memcmp(&read[i].position, &path[i].position, sizeof(Vec3)), 0) << i;
        EXPECT_EQ(read[i].rotation.w, path[i].rotation.w) << i;
    }
    const GhostPlacement half = GhostPlacementAt(path, 0.75);
    EXPECT_NEAR(half.position.x, (1.0f / 3 + 2) / 2, 1e-6);
    EXPECT_NEAR(half.position.z, -6, 1e-6);
    // Before its start the ghost waits at the start; after its end it stays where it lost.
    EXPECT_EQ(GhostPlacementAt(path, -1).position.z, 0);
    EXPECT_EQ(GhostPlacementAt(path, 30).position.z, -8);

    const struct {
        const char* text;
        const char* why;
    } bad[] = {
        {"", "empty"},
        {"0 1 2 3 0 0 0 1", "ends inside a line"},
        {"0 1 2 3 0 0 0\n", "not 8 numbers"},
        {"0 1 2 3 0 0 0 1 9\n", "not 8 numbers"},
        {"0 nan 2 3 0 0 0 1\n", "not 8 numbers"},
        {"1 0 0 0 0 0 0 1\n0.5 0 0 0 0 0 0 1\n", "back in time"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(ParseGhostPath(b.text, read, error)) << b.text;
        EXPECT_NE(error.find(b.why), std::string::npos) << b.text << ": " << error;
    }
}

// The replay tests' save folder and game runs, with the daily run's own files.
class DailyBestTest : public ReplayTest {
protected:
    nlohmann::json PlayDaily(const std::string& loseAfter) {
        return Play({"--daily", "--autoplay", "--runs", "1", "--lose-after", loseAfter});
    }
    ReplayData Read(const fs::path& file) {
        ReplayData replay;
        std::string error;
        EXPECT_TRUE(ReadReplayFile(file, replay, error)) << file << ": " << error;
        return replay;
    }
    fs::path NewestSession() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(save() + "/replays"))
            if (entry.path().filename().string().starts_with("run-")) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files.empty() ? fs::path() : files.back();
    }
    fs::path best() const { return save() + "/replays/daily-" + TodayUtc(DeviceClock()) + ".qvreplay"; }
};

TEST_F(DailyBestTest, TheBestIsKeptOnlyWhenBeatenAndItsGhostRacesTheNextRun) {
    const nlohmann::json first = PlayDaily("20");
    ASSERT_TRUE(fs::exists(best()));
    EXPECT_EQ(first["ghost_frames"], 0) << "no best to race yet";
    const ReplayData kept = Read(best());
    EXPECT_EQ(kept.header["daily_best"]["start_frame"], 0);
    EXPECT_EQ(kept.header["results"]["state_hash"], first["state_hash"]);

    // The ghost's path is the recorded runner's, frame by frame: folded as the recording folds
    // it, it gives the recorded path hash.
    const test::Finished ghost = Run({"--headless", "--replay", best().string(), "--ghost-path"});
    ASSERT_EQ(ghost.exitCode, 0) << ghost.err;
    std::vector<GhostPlacement> path;
    std::string error;
    ASSERT_TRUE(ParseGhostPath(ghost.out, path, error)) << error;
    EXPECT_EQ(static_cast<int64_t>(path.size()), kept.frames);
    uint64_t folded = 1469598103934665603ull;
    for (const GhostPlacement& p : path) {
        const float parts[3] = {p.position.x, p.position.y, p.position.z};
        unsigned char bytes[sizeof parts];
        std::memcpy(bytes, parts, sizeof parts);
        for (unsigned char byte : bytes) folded = (folded ^ byte) * 1099511628211ull;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(folded));
    EXPECT_EQ(kept.header["results"]["path_hash"], text);

    // A worse run races the ghost and leaves the best as it was.
    const std::string keptBytes = test::ReadFile(best().string());
    const nlohmann::json worse = PlayDaily("0");
    EXPECT_LT(worse["score"].get<double>(), first["score"].get<double>());
    EXPECT_GT(worse["ghost_frames"].get<long long>(), 0);
    EXPECT_EQ(test::ReadFile(best().string()), keptBytes);

    // A session raced beside the ghost, replayed without it, ends in the same state. (Ended
    // before the last life goes: the autopilot's answers to the run's panels are not recorded.)
    const nlohmann::json raced = Play({"--daily", "--autoplay", "--seconds", "10"});
    EXPECT_GT(raced["ghost_frames"].get<long long>(), 400);
    // The autopilot ran as it did in the best for these ten seconds: the ghost was on the runner
    // at every frame, so its path is placed at the right time since the run's start.
    EXPECT_LT(raced["ghost_largest_gap"].get<double>(), 1e-3);
    EXPECT_GT(worse["ghost_largest_gap"].get<double>(), 1.0) << "a run that lost early fell behind its ghost";
    const test::Finished replayed = Run({"--headless", "--replay", NewestSession().string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const nlohmann::json again = nlohmann::json::parse(replayed.out, nullptr, false);
    EXPECT_EQ(again["state_hash"], raced["state_hash"]);
    EXPECT_EQ(again["ghost_frames"], 0);

    // A better one takes its place, and another day's best goes.
    fs::copy_file(best(), save() + "/replays/daily-2000-01-01.qvreplay");
    const nlohmann::json better = PlayDaily("45");
    ASSERT_GT(better["score"].get<double>(), first["score"].get<double>());
    EXPECT_EQ(Read(best()).header["results"]["state_hash"], better["state_hash"]);
    EXPECT_FALSE(fs::exists(save() + "/replays/daily-2000-01-01.qvreplay"));
}

// The centre of the object's widget on a screen of that size, in pixels (y up).
Vec2 CentreOf(const std::string& path, Vec2 screen) {
    testing::HomeScene home;
    home.Load();
    home.CloseSplash();
    std::vector<UiNode> nodes;
    BuildUiLayout(home.world, screen, nodes);
    for (const UiNode& node : nodes)
        if (node.object == home.world.FindByPath(path))
            return {node.rect.x + node.rect.width / 2, node.rect.y + node.rect.height / 2};
    ADD_FAILURE() << path << " is not laid out";
    return {};
}

TEST_F(DailyBestTest, AReplayPlaysTheDayItWasRecordedOnNotToday) {
    const Vec2 daily = CentreOf(home_path::kDailyRun, {1280, 720});
    const std::string script = dir_ + "/daily.txt";
    const std::string at = std::to_string(daily.x) + " " + std::to_string(daily.y);
    // Past the splash, the Daily run button, then the tap that starts the loaded run.
    std::ofstream(script) << "0.3 touch 0 began 640 400\n0.35 touch 0 ended 640 400\n1 touch 1 began " << at
                          << "\n1.05 touch 1 ended " << at << "\n3 touch 2 began 640 400\n3.05 touch 2 ended 640 400\n";
    const nlohmann::json recorded =
        Play({"--scene", "Home", "--input", script, "--seconds", "8", "--width", "1280", "--height", "720"});
    EXPECT_EQ(recorded["scene"], "GamePlay");
    const std::string today = TodayUtc(DeviceClock());
    EXPECT_EQ(recorded["daily"], today);

    // The same session with its clock a day on: the replay plays that day's run, not today's.
    const fs::path session = NewestSession();
    ReplayData replay = Read(session);
    replay.header["clock_start_ticks"] = replay.header["clock_start_ticks"].get<uint64_t>() + kDay;
    const fs::path moved = dir_ + "/moved.qvreplay";
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(moved, EncodeReplay(replay), error)) << error;
    const test::Finished asRecorded = Run({"--headless", "--replay", session.string()});
    const test::Finished dayOn = Run({"--headless", "--replay", moved.string()});
    ASSERT_EQ(asRecorded.exitCode, 0) << asRecorded.err;
    ASSERT_EQ(dayOn.exitCode, 0) << dayOn.err;
    const nlohmann::json same = nlohmann::json::parse(asRecorded.out, nullptr, false);
    const nlohmann::json next = nlohmann::json::parse(dayOn.out, nullptr, false);
    EXPECT_EQ(same["daily"], today);
    EXPECT_EQ(same["state_hash"], recorded["state_hash"]);
    EXPECT_NE(next["daily"], today);
    EXPECT_NE(next["state_hash"], recorded["state_hash"]);
}

}  // namespace
}  // namespace qv
