// A flood of pointer events in one frame, from any path (a device's presses, a script, a
// replay), costs a small constant per event: the per-event CPU time of 100,000 events stays
// within a few times that of 100 (a cost growing with the events held would be a thousand
// times). Touches held at once are bounded, the drop is said once, a finger id no hand has is
// refused with its line, and a replay claiming more than its bytes can hold is refused.

#include <gtest/gtest.h>

#include <time.h>

#include <algorithm>
#include <functional>
#include <string>

#include "platform/input_script.h"
#include "platform/pointer_router.h"
#include "platform/replay_feed.h"
#include "platform/replay_file.h"
#include "platform/script_replay.h"
#include "platform/ui_layout.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {
namespace {

double ThreadCpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A screen with one button, where half of the presses land.
struct FloodScreen {
    FloodScreen() {
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>().referenceSize = {1000, 1000};
        canvas.AddComponent<UIRect>().SetStretched();
        GameObject& play = world.CreateObject("Play", &canvas);
        play.AddComponent<UIRect>().SetCentered({0.25f, 0.5f}, {200, 100});
        play.AddComponent<Button>();
        world.input().SetScreenSize({1000, 1000});
    }
    World world{1};
    PointerRouter pointers{world};
};

Vec2 Where(int i) { return i % 2 ? Vec2{250, 500} : Vec2{static_cast<float>(600 + i % 300), 800}; }

// One frame with n pointer events of every sort (a pointer pressed again while held, new
// pointers, quick taps, presses on the button), then the frame that reports them.
void PressFlood(FloodScreen& screen, int n) {
    for (int i = 0; i < n; ++i) {
        switch (i % 4) {
            case 0: screen.pointers.Press(1, Where(i)); break;
            case 1: screen.pointers.Press(1000 + i, Where(i)); break;
            case 2: screen.pointers.Press(1000 + i, Where(i)); screen.pointers.Release(1000 + i, Where(i)); break;
            case 3: screen.pointers.Move(1, Where(i)); break;
        }
    }
    screen.pointers.FeedFrame(screen.world.input());
    screen.world.Frame(1.0 / 60);
}

// CPU seconds per event of flood(n) for n = 100,000 over that for n = 100 (the small one run
// a thousand times on fresh screens, so both measure as much work).
double PerEventRatio(const std::function<void(int)>& flood) {
    double start = ThreadCpuSeconds();
    for (int round = 0; round < 1000; ++round) flood(100);
    const double small = (ThreadCpuSeconds() - start) / (1000 * 100);
    start = ThreadCpuSeconds();
    flood(100000);
    const double large = (ThreadCpuSeconds() - start) / 100000;
    return large / small;
}

// A generous bound: what the machine's caches do to a long run, never what a cost per held
// touch does (a thousand times and more at 100,000).
constexpr double kMostPerEventRatio = 8;

TEST(InputFlood, PressesInOneFrameCostASmallConstantEachAndHoldAtMostTenTouches) {
    EXPECT_LT(PerEventRatio([](int n) {
                  FloodScreen screen;
                  PressFlood(screen, n);
              }),
              kMostPerEventRatio);

    FloodScreen screen;
    PressFlood(screen, 100000);
    EXPECT_LE(screen.world.input().touchCount(), TouchTracker::kMaxFingers);
    const auto& entries = screen.world.log().Entries();
    EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                            [](const LogEntry& e) { return e.text.find("presses are dropped") != std::string::npos; }),
              1);
    // The next frame holds what is still pressed: pointer 1 and the nine new ones taken last.
    screen.pointers.FeedFrame(screen.world.input());
    screen.world.Frame(1.0 / 60);
    EXPECT_LE(screen.world.input().touchCount(), TouchTracker::kMaxFingers);
}

TEST(InputFlood, APointerPressedAgainWhileHeldLetsGoOfItsOldTouch) {
    FloodScreen screen;
    for (int i = 0; i < 3; ++i) {
        screen.pointers.Press(5, {600, 800});
        screen.pointers.FeedFrame(screen.world.input());
        screen.world.Frame(1.0 / 60);
    }
    // The third press: one touch begins, the second one's touch is canceled, nothing else is held.
    ASSERT_EQ(screen.world.input().touchCount(), 2);
    EXPECT_EQ(screen.world.input().GetTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(screen.world.input().GetTouch(1).phase, TouchPhase::Began);
}

TEST(InputFlood, AReplayFullOfPressesCostsASmallConstantPerEvent) {
    auto flood = [](int n) {
        ReplayData recorded;
        recorded.frames = 2;
        recorded.fixedFrameSeconds = 1.0 / 60;
        for (int i = 0; i < n; ++i) {
            RecordedInput press;
            press.kind = i % 3 == 2 ? RecordedInput::Kind::PointerRelease : RecordedInput::Kind::PointerPress;
            press.pointer = i % 3 == 0 ? 1 : 1000 + i - i % 3;
            press.value = {Where(i).x, Where(i).y, 0};
            recorded.events.push_back(press);
        }
        ReplayData replay;
        std::string error;
        ASSERT_TRUE(DecodeReplay(EncodeReplay(recorded), replay, error)) << error;
        FloodScreen screen;
        ReplayFeed feed(replay);
        for (double seconds = 0; feed.NextFrame(seconds);) {
            feed.FeedInput(screen.world, screen.pointers);
            screen.pointers.FeedFrame(screen.world.input());
            screen.world.Frame(seconds);
        }
    };
    EXPECT_LT(PerEventRatio(flood), kMostPerEventRatio);
}

TEST(InputFlood, AScriptFullOfTouchesCostsASmallConstantPerEvent) {
    auto flood = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += "0 touch " + std::to_string(i % 7) + (i % 2 ? " began " : " ended ") + "600 800\n";
        InputScript script;
        std::string error;
        ASSERT_TRUE(script.Parse(text, error)) << error;
        FloodScreen screen;
        ScriptReplay replay(script);
        replay.ApplyDue(0, screen.pointers, screen.world.input());
        screen.pointers.FeedFrame(screen.world.input());
        screen.world.Frame(1.0 / 60);
    };
    EXPECT_LT(PerEventRatio(flood), kMostPerEventRatio);
}

TEST(InputFlood, AFingerIdNoHandHasIsRefusedWithItsLine) {
    for (const char* id : {"2147483647", "-1", "1001"}) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.Parse("0.1 touch 0 began 10 10\n0.5 touch " + std::string(id) + " began 10 10\n", error))
            << id;
        EXPECT_NE(error.find("line 2: finger id"), std::string::npos) << error;
    }
    InputScript script;
    std::string error;
    EXPECT_TRUE(script.Parse("0.5 touch 1000 began 10 10\n", error)) << error;
}

TEST(InputFlood, AReplayClaimingMoreThanItsBytesHoldIsRefusedBeforeItIsRead) {
    ReplayData recorded;
    recorded.frames = 10;
    recorded.fixedFrameSeconds = 1.0 / 60;
    std::string bytes = EncodeReplay(recorded);
    // The header's event count, raised to a billion, with no byte more.
    const std::string from = "\"events\":0", to = "\"events\":1000000000";
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos);
    bytes.replace(at, from.size(), to);
    const uint32_t length = static_cast<uint32_t>(bytes[8] & 0xff) | static_cast<uint32_t>(bytes[9] & 0xff) << 8;
    const uint32_t longer = length + static_cast<uint32_t>(to.size() - from.size());
    bytes[8] = static_cast<char>(longer & 0xff);
    bytes[9] = static_cast<char>(longer >> 8);
    ReplayData replay;
    std::string error;
    EXPECT_FALSE(DecodeReplay(bytes, replay, error));
    EXPECT_NE(error.find("claims more"), std::string::npos) << error;
}

}  // namespace
}  // namespace qv
