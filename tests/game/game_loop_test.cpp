// The outer loop with the headless front end: a scripted gesture is timed by
// the device clock, which follows game time, so a slow touch fires nothing
// and a quick one swipes, whatever the host's speed; a scripted touch on a
// button clicks it inside a frame; the loop stops at its game time.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/game_loop.h"
#include "session/headless_front_end.h"
#include "platform/input_script.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "runner/input_manager.h"

namespace qv::testing {
namespace {

// A world with a swipe detector that records what it fires.
struct SwipeRig {
    SwipeRig() {
        detector = &world.CreateObject("Player").AddComponent<InputManager>();
        auto record = [this](const char* name) { return [this, name] { fired.push_back(name); }; };
        detector->onSwipeLeft.AddListener(record("left"));
        detector->onSwipeRight.AddListener(record("right"));
        detector->onSwipeUp.AddListener(record("up"));
        detector->onSwipeDown.AddListener(record("down"));
        detector->onTap.AddListener(record("tap"));
    }

    // Runs the script headless at a frame rate for two game seconds.
    long long Run(const std::string& text, double fps) {
        InputScript script;
        std::string error;
        EXPECT_TRUE(script.Parse(text, error)) << error;
        HeadlessFrontEnd frontEnd(world, fps, {1080, 1920});
        LoopSettings settings;
        settings.script = &script;
        settings.stopAtGameSeconds = 2;
        return RunGameLoop(world, frontEnd, settings);
    }

    World world{1};
    InputManager* detector = nullptr;
    std::vector<std::string> fired;
};

TEST(HeadlessLoop, ATouchLongerThanTheSwipeTimeFiresNothingAndAQuickOneSwipes) {
    ASSERT_FLOAT_EQ(SwipeRig().detector->timeThreshold, 0.3f);
    struct Case {
        double fps;
        const char* script;
        std::vector<std::string> expected;
    } cases[] = {
        {60, "0.5 touch 0 began 500 800\n1.0 touch 0 ended 500 1000\n", {}},
        {30, "0.5 touch 0 began 500 800\n0.9 touch 0 ended 500 1000\n", {}},
        {60, "0.5 touch 0 began 500 800\n0.6 touch 0 ended 500 1000\n", {"up"}},
        {144, "0.5 touch 0 began 500 800\n0.55 touch 0 moved 600 800\n0.6 touch 0 ended 700 800\n", {"right"}},
        // Lines out of time order are replayed by their times.
        {60, "0.6 touch 0 ended 500 1000\n0.5 touch 0 began 500 800\n", {"up"}},
    };
    for (const Case& c : cases) {
        SwipeRig fresh;
        fresh.Run(c.script, c.fps);
        EXPECT_EQ(fresh.fired, c.expected) << c.fps << " fps: " << c.script;
    }
}

TEST(HeadlessLoop, TheDeviceClockFollowsUnscaledGameTimeAndIsHandedBackAfterwards) {
    World world{1};
    uint64_t before = 0, after = 0;
    {
        HeadlessFrontEnd frontEnd(world, 50, {1080, 1920});
        before = world.clock().NowTicks();
        world.time().SetTimeScale(0);  // a pause stops game time, not the clock
        LoopSettings settings;
        settings.maxFrames = 100;
        EXPECT_EQ(RunGameLoop(world, frontEnd, settings), 100);
        after = world.clock().NowTicks();
    }
    EXPECT_EQ(after - before, 2 * DeviceClock::kTicksPerSecond);
    const uint64_t system = DeviceClock::SystemNowTicks();
    const uint64_t restored = world.clock().NowTicks();
    EXPECT_LE(restored - system, DeviceClock::kTicksPerSecond) << "the system clock is back";
}

TEST(HeadlessLoop, AScriptedTouchOnAButtonClicksItInsideAFrameAndIsNoTouch) {
    SwipeRig rig;
    World& world = rig.world;
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UIRect>().SetStretched();
    GameObject& play = world.CreateObject("Play", &canvas);
    play.AddComponent<UIRect>().SetCentered({0.5f, 0.4f}, {520, 180});
    std::vector<long long> clickedInFrame;
    play.AddComponent<Button>().AddListener([&] { clickedInFrame.push_back(world.time().frameCount()); });

    // Centre of the button on a 1080 x 1920 screen: (540, 768).
    const long long frames = rig.Run("1.0 touch 0 began 540 768\n1.05 touch 0 ended 545 770\n", 60);
    EXPECT_EQ(frames, 120);
    ASSERT_EQ(clickedInFrame.size(), 1u);
    EXPECT_EQ(clickedInFrame[0], 64) << "the release is fed before frame 64 (game time 1.05)";
    EXPECT_TRUE(rig.fired.empty()) << "a press the button took is no tap";
}

}  // namespace
}  // namespace qv::testing
