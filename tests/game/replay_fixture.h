#pragma once
// Sessions of the game binary in a save folder of their own, and their replays.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/replay_file.h"
#include "tests/game/game_process.h"

namespace qv {

namespace fs = std::filesystem;

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/quorvane-replay-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    test::Finished Run(std::vector<std::string> args) { return test::RunGame(args, dir_ + "/run"); }
    // A headless run in the test's save folder; its report.
    nlohmann::json Play(std::vector<std::string> args) {
        args.insert(args.begin(), {"--headless", "--save-dir", save()});
        const test::Finished run = Run(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out, nullptr, false);
    }
    std::vector<fs::path> Replays() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(save() + "/replays")) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }
    std::string save() const { return dir_ + "/save"; }

    std::string dir_;
};

// Moves the first event at or after the given frame on by one frame.
inline void MoveOneInput(const fs::path& file, int64_t fromFrame) {
    ReplayData replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(file, replay, error)) << error;
    auto moved = std::find_if(replay.events.begin(), replay.events.end(), [&](const RecordedInput& e) {
        return e.frame >= fromFrame && e.kind == RecordedInput::Kind::ButtonDown;
    });
    ASSERT_NE(moved, replay.events.end());
    moved->frame += 1;
    std::stable_sort(replay.events.begin(), replay.events.end(),
                     [](const RecordedInput& a, const RecordedInput& b) { return a.frame < b.frame; });
    ASSERT_TRUE(WriteFileAtomically(file, EncodeReplay(replay), error)) << error;
}

}  // namespace qv
