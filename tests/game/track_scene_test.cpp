// The "GamePlay" scene as built by content: the countdown shows on the HUD,
// a lane change takes 0.2 s between the chunks' lane offsets, and jump and
// slide last as long as their clips at the speed the runner hands the
// animator, with the trigger capsule in the shape of each move.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "common/animator_names.h"
#include "content/scenes/scenes.h"
#include "content/tuning.h"
#include "platform/animator_component.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "screens/basic_gameplay_ui.h"

namespace qv::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class GamePlayScene : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpGame(world);
        world.LoadSceneNow(kGamePlayScene);
        runner = PlayerMovement::instance(world).get();
        ASSERT_NE(runner, nullptr);
    }
    void Frame() { world.Frame(kFrame); }
    void RunUntil(double seconds) {
        while (world.time().time() + 1e-9 < seconds) Frame();
    }
    void RunUntilMoving() {
        for (int i = 0; i < 600 && !runner->move; ++i) Frame();
        ASSERT_TRUE(runner->move);
        Frame();
    }
    const CapsuleCollider& capsule() const { return *runner->GetComponent<CapsuleCollider>(); }

    World world{1};
    PlayerMovement* runner = nullptr;
};

TEST_F(GamePlayScene, CountdownShowsOnTheHudThenTheRunStarts) {
    Frame();  // the HUD registers at start-up
    ASSERT_TRUE(BasicGameplayUI::instance(world));
    GameObject& countDown = *BasicGameplayUI::instance(world)->countDownText;
    const Text& text = *countDown.GetComponent<Text>();
    RunUntil(0.1);
    EXPECT_FALSE(countDown.activeSelf());
    const std::pair<double, const char*> shown[] = {{0.5, "3"}, {1.5, "2"}, {2.5, "1"}};
    for (const auto& [at, digit] : shown) {
        RunUntil(at);
        EXPECT_TRUE(countDown.activeSelf());
        EXPECT_EQ(text.text, digit);
        EXPECT_EQ(runner->runSpeed, 0);
    }
    RunUntil(3.4);
    EXPECT_FALSE(countDown.activeSelf());
    EXPECT_NEAR(runner->runSpeed, tuning::kMinSpeed, 0.05f);
    EXPECT_FLOAT_EQ(runner->laneOffset(), -2.5f);
}

TEST_F(GamePlayScene, LaneChangeCrossesBetweenTheLaneOffsetsInAFifthOfASecond) {
    RunUntilMoving();
    world.input().PressButton("Right");
    Frame();
    // Timing starts after the frame that takes the press. At 60 frames a second 0.2 s is 12
    // frames, and the tolerance allows one more or less.
    const double start = world.time().time();
    while (runner->laneOffset() < 2.5f && world.time().time() - start < 1) Frame();
    EXPECT_FLOAT_EQ(runner->laneOffset(), 2.5f);
    EXPECT_NEAR(world.time().time() - start, 0.2, kFrame + 1e-6);
}

struct MoveCase {
    const char* button;
    float clipSeconds;
    float capsuleHeight, capsuleCenterY;
};

// WithParamInterface adds only the parameter: GamePlayScene is already a testing::Test, and
// TestWithParam would bring in a second one.
class GamePlayMoves : public GamePlayScene, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(GamePlayMoves, LastAsLongAsTheClipWithTheMovesCapsule) {
    const MoveCase& move = GetParam();
    RunUntilMoving();
    // Half a second of plain running puts the runner in its normal state before the press.
    RunUntil(world.time().time() + 0.5);
    const bool jump = std::string(move.button) == "Up";
    auto inMove = [&] { return jump ? runner->isJumping() : runner->isSliding(); };

    world.input().PressButton(move.button);
    for (int i = 0; i < 10 && !inMove(); ++i) Frame();
    ASSERT_TRUE(inMove());
    // The runner plays the clip at runSpeed / minSpeed x 0.8 (0.8 at the start speed).
    const float playback = runner->runSpeed / runner->minSpeed * 0.8f;
    const double start = world.time().time();
    while (inMove() && world.time().time() - start < 3) {
        Frame();
        // Asked again after the frame, since the move may have ended in it and the capsule need
        // not keep the move's shape then.
        if (inMove()) {
            EXPECT_FLOAT_EQ(capsule().height, move.capsuleHeight);
            EXPECT_FLOAT_EQ(capsule().center.y, move.capsuleCenterY);
        }
    }
    // At the start speed playback is 0.8, so a clip of 1 s would last 1 / 0.8 = 1.25 s.
    EXPECT_NEAR(world.time().time() - start, move.clipSeconds / playback, 2 * kFrame);
    // The standing capsule is checked one frame after the move ends, not in the same frame.
    Frame();
    EXPECT_FLOAT_EQ(capsule().height, 2);
    EXPECT_FLOAT_EQ(capsule().center.y, 1);
}

// A standing capsule spans heights 0 to 2. The jump lifts it to 2 to 4 at the same size, and the
// slide shrinks it to 0 to 0.8.
INSTANTIATE_TEST_SUITE_P(JumpAndSlide, GamePlayMoves,
                         ::testing::Values(MoveCase{"Up", tuning::kJumpClip, 2, 3},
                                           MoveCase{"Down", tuning::kSlideClip, 0.8f, 0.4f}),
                         [](const auto& param) { return std::string(param.param.button); });

TEST_F(GamePlayScene, ProvidesEveryObjectTheGameRequires) {
    const auto missing = [&] {
        std::vector<std::string> lines;
        for (const LogEntry& entry : world.log().Entries())
            if (entry.text.find("Missing required object") != std::string::npos)
                lines.push_back(entry.text + " (" + entry.context + ")");
        return lines;
    };
    RunUntil(5);
    EXPECT_EQ(missing(), std::vector<std::string>{});

    // The same look sees an object that goes missing: the track names the city
    // markers at its next removal.
    GameObject* cities = world.FindByPath("CityMarkers");
    ASSERT_NE(cities, nullptr);
    world.Destroy(*cities);
    RunUntil(10);
    EXPECT_EQ(missing(), std::vector<std::string>{"Missing required object: CityMarkers (TrackGenerator)"});
}

// Without a start speed the jump speed cannot follow the ramp; it plays at its top rate.
TEST_F(GamePlayScene, AJumpWithoutAStartSpeedStillEnds) {
    runner->minSpeed = 0;
    RunUntilMoving();
    world.input().PressButton(button::kUp);
    for (int i = 0; i < 10 && !runner->isJumping(); ++i) Frame();
    ASSERT_TRUE(runner->isJumping());
    EXPECT_FLOAT_EQ(runner->anim->controller().GetFloat(anim::param::kJumpSpeed), 1.4f);
    const double start = world.time().time();
    while (runner->isJumping() && world.time().time() - start < 3) Frame();
    EXPECT_NEAR(world.time().time() - start, tuning::kJumpClip / 1.4f, 2 * kFrame);
}

}  // namespace
}  // namespace qv::testing
