// The swipe detector: touches judged by device time and angle, and the named buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/world.h"
#include "runner/input_manager.h"

namespace qv::testing {
namespace {

// Feeds made-up touches and button presses to an InputManager and checks which events come out,
// and in what order. The world's device clock reads the fixture's tick count, so a gesture lasts
// as long as Wait says, however long the frames are. SetUp hangs a listener on the five events,
// and each appends its name to one shared list. Gesture empties that list, plays one touch from
// start to end with a frame after each phase, and returns what was recorded.
class SwipeDetector : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda reads the tick count afresh at each call, so adding to it is enough to move
        // device time; running a frame does not.
        world.clock().SetSource([this] { return ticks; });
        GameObject& object = world.CreateObject("Player");
        detector = &object.AddComponent<InputManager>();
        auto record = [this](const char* name) { return [this, name] { fired.push_back(name); }; };
        detector->onSwipeLeft.AddListener(record("left"));
        detector->onSwipeRight.AddListener(record("right"));
        detector->onSwipeUp.AddListener(record("up"));
        detector->onSwipeDown.AddListener(record("down"));
        detector->onTap.AddListener(record("tap"));
        world.Frame(kFrame);
    }

    void Touch(int finger, TouchPhase phase, Vec2 at) { world.input().FeedTouch({finger, phase, at, {}}); }
    // The cast cuts off fractions, so adding 0.5 rounds to the nearest tick. Without it a product
    // just under a whole number would lose a tick, which matters to the case that sits exactly on
    // the time limit.
    void Wait(double seconds) { ticks += static_cast<uint64_t>(seconds * DeviceClock::kTicksPerSecond + 0.5); }
    // One finger down at from, up at to after the given device seconds.
    std::vector<std::string> Gesture(Vec2 from, Vec2 to, double seconds) {
        // One test plays many gestures on the same detector, so each must start from an empty
        // list.
        fired.clear();
        Touch(0, TouchPhase::Began, from);
        world.Frame(kFrame);
        Wait(seconds);
        Touch(0, TouchPhase::Ended, to);
        world.Frame(kFrame);
        return fired;
    }

    static constexpr double kFrame = 1.0 / 60.0;
    World world{1};
    InputManager* detector = nullptr;
    // At this size neighbouring doubles lie 128 ticks apart, so a duration is exact to the tick
    // only if the two times are subtracted as integers.
    uint64_t ticks = 630'000'000'000'000'000ull;
    std::vector<std::string> fired;
};

using Events = std::vector<std::string>;

struct GestureCase {
    const char* what;
    Vec2 from, to;
    double seconds;
    Events expected;
};

// Screen y grows upward, so an end at y 900 from 800 is "up". The angle is taken from start minus
// end: ending at {400, 899} gives {100, -99}, about 44.7 degrees, which is still left, while {400,
// 900} gives exactly 45 and is up. The left band therefore runs from 315 through 0 to just under
// 45.
TEST_F(SwipeDetector, GesturesFireByAngleBandDurationAndLength) {
    const Vec2 c{500, 800};
    const GestureCase cases[] = {
        {"100 px up", c, {500, 900}, 0.2, {"up"}},
        {"100 px down", c, {500, 700}, 0.2, {"down"}},
        {"100 px right", c, {600, 800}, 0.2, {"right"}},
        {"slow travel", c, {500, 1100}, 0.31, {}},
        {"exactly at the time limit", c, {500, 1100}, 0.3, {"up"}},
        {"short travel right: tap, then the swipe", c, {510, 800}, 0.1, {"tap", "right"}},
        {"no travel: tap only", c, c, 0.1, {"tap"}},
        {"45 degrees is up", c, {400, 900}, 0.1, {"up"}},
        {"135 degrees is right", c, {600, 900}, 0.1, {"right"}},
        {"225 degrees is down", c, {600, 700}, 0.1, {"down"}},
        {"315 degrees is left", c, {400, 700}, 0.1, {"left"}},
        {"just below 45 degrees is left", c, {400, 899}, 0.1, {"left"}},
        {"straight left is left", c, {400, 800}, 0.1, {"left"}},
    };
    for (const GestureCase& gesture : cases)
        EXPECT_EQ(Gesture(gesture.from, gesture.to, gesture.seconds), gesture.expected) << gesture.what;
}

// The drift from {540, 500} to {560, 530} is about 36 px and its direction alone would mean up,
// yet the start lies in the middle third below 960, so the action is down. A travel of 200 px
// fires the swipe without a tap.
TEST_F(SwipeDetector, TapModePicksTheActionByWhereTheTapBeganAndSwipesStillWork) {
    detector->tapMode = true;
    // The default screen is 1080 x 1920: thirds at 360 and 720, the middle's halves at 960.
    const GestureCase cases[] = {
        {"left third", {200, 1500}, {200, 1500}, 0.1, {"tap", "left"}},
        {"right third", {900, 300}, {905, 300}, 0.1, {"tap", "right"}},
        {"middle top", {540, 1400}, {540, 1400}, 0.1, {"tap", "up"}},
        {"middle bottom", {540, 500}, {540, 500}, 0.1, {"tap", "down"}},
        {"a short drift goes by the place, not the drift", {540, 500}, {560, 530}, 0.1, {"tap", "down"}},
        {"a real swipe is still a swipe", {540, 500}, {540, 700}, 0.1, {"up"}},
        {"too slow is nothing", {200, 1500}, {200, 1500}, 0.31, {}},
    };
    for (const GestureCase& gesture : cases)
        EXPECT_EQ(Gesture(gesture.from, gesture.to, gesture.seconds), gesture.expected) << gesture.what;
}

TEST_F(SwipeDetector, SwipeSensitivitySetsTheTravelAndTimeASwipeNeeds) {
    // The travel bound is inclusive: 80 px is a swipe and no longer a tap, while 60 px is a tap
    // with no swipe after it, unlike the 10 px case under the default settings.
    detector->minSwipeTravel = 80;
    detector->timeThreshold = 0.8f;
    const Vec2 c{500, 800};
    const GestureCase cases[] = {
        {"shorter than the travel: the tap alone", c, {560, 800}, 0.1, {"tap"}},
        {"the travel exactly", c, {580, 800}, 0.1, {"right"}},
        {"slower than the old limit, within the new one", c, {500, 1000}, 0.7, {"up"}},
        {"beyond the new limit", c, {500, 1000}, 0.81, {}},
    };
    for (const GestureCase& gesture : cases)
        EXPECT_EQ(Gesture(gesture.from, gesture.to, gesture.seconds), gesture.expected) << gesture.what;
}

// Angles stay within 0 to 360, so {100, 100} gives 315 and not -45.
TEST_F(SwipeDetector, ABandsLowerBoundBelongsToIt) {
    // The bounds are met exactly by diagonal travels; the rule is start minus end.
    EXPECT_FLOAT_EQ(InputManager::SwipeAngle({100, -100}), 45);
    EXPECT_FLOAT_EQ(InputManager::SwipeAngle({-100, -100}), 135);
    EXPECT_FLOAT_EQ(InputManager::SwipeAngle({-100, 100}), 225);
    EXPECT_FLOAT_EQ(InputManager::SwipeAngle({100, 100}), 315);
}

// One start is kept for all fingers. Measured from {500, 500}, the end at {300, 100} gives {200,
// 400}, about 297 degrees, inside the down band of 225 to 315; from finger 0's own start it would
// be right.
TEST_F(SwipeDetector, ASecondFingersStartReplacesTheFirsts) {
    Touch(0, TouchPhase::Began, {100, 100});
    world.Frame(kFrame);
    Wait(0.1);
    Touch(1, TouchPhase::Began, {500, 500});
    world.Frame(kFrame);
    Wait(0.1);
    // Finger 0 ends 200 px right of its own start, but 200 px left and below finger 1's.
    Touch(0, TouchPhase::Ended, {300, 100});
    world.Frame(kFrame);
    EXPECT_EQ(fired, (Events{"down"}));
}

// The travel is 300 px up and takes no device time, so it would count as a swipe if the touch had
// ended normally.
TEST_F(SwipeDetector, ACancelledTouchFiresNothing) {
    Touch(0, TouchPhase::Began, {100, 100});
    world.Frame(kFrame);
    Touch(0, TouchPhase::Canceled, {100, 400});
    world.Frame(kFrame);
    EXPECT_TRUE(fired.empty());
}

// The presses are made as Tap, Up, Left but reported as left, up, tap: within one frame the
// detector's own order counts, not the order of pressing.
TEST_F(SwipeDetector, NamedButtonsFireOncePerPressInTheirOrder) {
    world.input().PressButton("Tap");
    world.input().PressButton("Up");
    world.input().PressButton("Left");
    world.Frame(kFrame);
    world.Frame(kFrame);  // still held: no second event
    EXPECT_EQ(fired, (Events{"left", "up", "tap"}));
    world.input().ReleaseButton("Up");
    // The release needs a frame of its own, so that the detector sees the button up before the
    // next press. Left and Tap stay held and add nothing.
    world.Frame(kFrame);
    world.input().PressButton("Up");
    world.Frame(kFrame);
    EXPECT_EQ(fired, (Events{"left", "up", "tap", "up"}));
}

TEST_F(SwipeDetector, ADisabledDetectorSeesNoTouchesOrButtons) {
    detector->SetEnabled(false);
    EXPECT_EQ(Gesture({500, 800}, {500, 900}, 0.1), Events{});
    world.input().PressButton("Down");
    world.Frame(kFrame);
    // Gesture emptied the list before its touch, so an entry here could come from either the touch
    // or the button.
    EXPECT_TRUE(fired.empty());
}

}  // namespace
}  // namespace qv::testing
