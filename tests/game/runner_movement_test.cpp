// The runner's lanes, turns and headings on a small run scene.
#include <cmath>

#include "common/dev_keys.h"
#include "tests/game/runner_fixture.h"

namespace qv::testing {
namespace {

constexpr float kTolerance = 0.05f;

// Headings and what they mean in the world, written out by hand (y up, 0 faces +z).
struct HeadingCase {
    const char* turns;  // 'L' and 'R' swipes at successive turn zones
    int heading;
    Vec3 forward;
    bool leftLaneIsNegative;  // the left lane lies at a negative offset along the world axis
};

// The runner's offset from the lane centre line, positive to the right of the given direction.
float SidewaysAlong(const RunnerScene& scene, const Vec3& forward) {
    return Dot(scene.position() - scene.track->zeroPoint, Cross(Vec3::Up(), forward));
}

class LaneSideByHeading : public ::testing::TestWithParam<HeadingCase> {};

// The lane offset's sign is along a world axis, so the rule must flip with the
// heading for "left" to stay on the runner's left hand.
TEST_P(LaneSideByHeading, LeftAndRightLanesLieOnTheRunnersOwnSides) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    for (const char* turn = GetParam().turns; *turn; ++turn) scene.TurnAtNextZone(*turn == 'L');
    PlayerMovement& runner = *scene.runner;
    ASSERT_EQ(runner.heading(), GetParam().heading);
    const Vec3 forward = GetParam().forward;

    scene.Seconds(0.4);
    ASSERT_TRUE(runner.isLeft);
    EXPECT_NEAR(SidewaysAlong(scene, forward), -RunnerScene::kLane, kTolerance);
    EXPECT_EQ(runner.laneOffset() < 0, GetParam().leftLaneIsNegative);

    runner.rightInput();
    scene.Seconds(0.4);
    EXPECT_FALSE(runner.isLeft);
    EXPECT_NEAR(SidewaysAlong(scene, forward), RunnerScene::kLane, kTolerance);
    EXPECT_EQ(runner.laneOffset() > 0, GetParam().leftLaneIsNegative);

    // It runs the way it faces.
    Vec3 before = scene.position();
    scene.Frames(10);
    Vec3 travel = Normalized(scene.position() - before);
    EXPECT_NEAR(Dot(travel, forward), 1.0f, 1e-3f);
    EXPECT_NEAR(Dot(runner.transform().forward(), forward), 1.0f, 1e-3f);

    // Tilt steering has the same world-axis sign rule: tilting left steers to
    // the runner's left, half a unit past the lane at most, and a level device holds.
    runner.inputMode = false;
    scene.world.input().SetAcceleration({-10, 0, 0});
    scene.Seconds(1.0);
    EXPECT_NEAR(SidewaysAlong(scene, forward), -RunnerScene::kLane - 0.5f, kTolerance);
    scene.world.input().SetAcceleration({});
    scene.Seconds(0.2);
    EXPECT_NEAR(SidewaysAlong(scene, forward), -RunnerScene::kLane - 0.5f, kTolerance);
    scene.world.input().SetAcceleration({10, 0, 0});
    scene.Seconds(1.0);
    EXPECT_NEAR(SidewaysAlong(scene, forward), RunnerScene::kLane + 0.5f, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(EveryHeading, LaneSideByHeading,
                         ::testing::Values(HeadingCase{"", 0, {0, 0, 1}, true},
                                           HeadingCase{"R", 90, {1, 0, 0}, false},
                                           HeadingCase{"RR", 180, {0, 0, -1}, false},
                                           HeadingCase{"RRR", 270, {-1, 0, 0}, true},
                                           HeadingCase{"L", -90, {-1, 0, 0}, true},
                                           HeadingCase{"LL", -180, {0, 0, -1}, false},
                                           HeadingCase{"LLL", -270, {1, 0, 0}, false}));

TEST(RunnerLanes, SwipesBeforeTheCountdownEndsOrWhilePausedAreIgnored) {
    RunnerScene scene;
    scene.Build();
    scene.Frames(2);
    scene.runner->rightInput();
    EXPECT_TRUE(scene.runner->isLeft);

    scene.StartRunning();
    scene.runner->gamePaused = true;
    scene.runner->rightInput();
    EXPECT_TRUE(scene.runner->isLeft);
}

// A swipe up in the air must not be kept for later: the runner lands and runs on.
TEST(RunnerJump, AnUpSwipeInMidJumpIsIgnored) {
    RunnerScene scene;
    scene.Build();
    scene.GiveTheCharacterAJump();
    scene.StartRunning();
    PlayerMovement& runner = *scene.runner;
    runner.upInput();
    scene.Frames(2);
    ASSERT_TRUE(runner.isJumping());
    scene.Seconds(0.3);
    runner.upInput();
    ASSERT_TRUE(scene.RunUntil([&] { return !runner.isJumping(); }, 1.0)) << "the jump never ended";
    EXPECT_FALSE(scene.RunUntil([&] { return runner.isJumping(); }, 1.0)) << "jumped again, unasked";

    // Landed, the next swipe jumps.
    runner.upInput();
    scene.Frames(2);
    EXPECT_TRUE(runner.isJumping());
}

// One-sided junctions arm their own side only, whatever was armed before.
TEST(RunnerTurns, EachTurnZoneTagArmsItsOwnSides) {
    const struct {
        std::string_view tag;
        bool left, right;
    } zones[] = {{"TurnZone", true, true}, {"LTurn", true, false}, {"RTurn", false, true}};
    for (const auto& zone : zones) {
        SCOPED_TRACE(zone.tag);
        RunnerScene scene;
        scene.Build();
        scene.StartRunning();
        scene.Seconds(0.7);
        PlayerMovement& runner = *scene.runner;
        GameObject& chunk = scene.world.Create("Turn", {0, 100, 0}, Quat::Identity());
        GameObject& zoneObject = *chunk.Find("Zone");
        zoneObject.SetTag(zone.tag);
        runner.canLeftTurn = !zone.left;
        runner.canRightTurn = !zone.right;
        runner.OnTriggerEnter(*zoneObject.GetComponent<Collider>());
        EXPECT_EQ(runner.canLeftTurn, zone.left);
        EXPECT_EQ(runner.canRightTurn, zone.right);
    }
}

TEST(RunnerLanes, TheTiltKeySwitchesBetweenSwipeLanesAndTiltSteering) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    ASSERT_TRUE(scene.runner->inputMode);
    scene.world.input().PressKey(dev_key::kToggleTilt);
    scene.Frames(1);
    EXPECT_FALSE(scene.runner->inputMode);
    scene.Frames(5);
    EXPECT_FALSE(scene.runner->inputMode) << "a held key switches once";
    scene.world.input().ReleaseKey(dev_key::kToggleTilt);
    scene.world.input().PressKey(dev_key::kToggleTilt);
    scene.Frames(1);
    EXPECT_TRUE(scene.runner->inputMode);
}

TEST(RunnerTurns, ASwipeTowardAMissingExitChangesLaneAndLeavesTheTrackAlone) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    ChunkInfo* chunk = scene.RunIntoTurnZone();
    ASSERT_NE(chunk, nullptr);
    chunk->rightChunkEnd.reset();
    const Vec3 centreLine = scene.track->zeroPoint;
    const int turns = scene.track->turnsSeen;
    scene.runner->rightInput();
    scene.Seconds(0.5);
    EXPECT_EQ(scene.runner->heading(), 0);
    EXPECT_FALSE(scene.runner->isLeft) << "the swipe changed lane instead";
    EXPECT_FALSE(chunk->chunkEnd);
    EXPECT_EQ(scene.track->zeroPoint, centreLine);
    EXPECT_EQ(scene.track->turnsSeen, turns);
    EXPECT_TRUE(scene.world.log().Contains("Turn Chunk had no exit point"));
}

TEST(RunnerLanes, ALaneChangeReversedMidwayTurnsBackFromWhereItIs) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    scene.Seconds(0.3);
    PlayerMovement& runner = *scene.runner;
    ASSERT_NEAR(runner.laneOffset(), -RunnerScene::kLane, kTolerance);

    runner.rightInput();
    ASSERT_TRUE(scene.RunUntil([&] { return runner.laneOffset() >= 0; }, 1.0));
    float midway = runner.laneOffset();
    EXPECT_LT(midway, RunnerScene::kLane - 1);

    runner.leftInput();
    scene.Frames(1);
    float step = runner.laneSwapSpeed * static_cast<float>(RunnerScene::kFrame);
    EXPECT_NEAR(runner.laneOffset(), midway - step, 1e-3f);
    scene.Seconds(0.3);
    EXPECT_NEAR(runner.laneOffset(), -RunnerScene::kLane, 1e-4f);
}

TEST(RunnerTurns, ATurnFollowsTheChosenExitAndWaitsForTheRotation) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    PlayerMovement& runner = *scene.runner;
    ChunkInfo* chunk = scene.RunIntoTurnZone();
    ASSERT_NE(chunk, nullptr);
    EXPECT_TRUE(runner.canLeftTurn && runner.canRightTurn);
    EXPECT_EQ(runner.turningChunk(), chunk);

    runner.rightInput();
    EXPECT_EQ(runner.heading(), 90);
    EXPECT_FALSE(runner.isRunningOnZ());
    EXPECT_FALSE(runner.canLeftTurn || runner.canRightTurn);
    ASSERT_TRUE(chunk->chunkEnd == chunk->rightChunkEnd);
    Vec3 exit = chunk->rightChunkEnd->transform().position();
    EXPECT_EQ(scene.track->zeroPoint, exit);
    // The chain goes on from the exit the runner took.
    ASSERT_FALSE(scene.track->activeChunkQueue.empty());
    EXPECT_EQ(scene.track->activeChunkQueue.back()->transform().position(), exit);

    // 0.2 s (12 frames) of rotation on the spot: the new forward coordinate (x) holds.
    float forwardAtTurn = scene.position().x;
    scene.Frames(12);
    EXPECT_FLOAT_EQ(scene.position().x, forwardAtTurn);
    EXPECT_NEAR(scene.position().z, exit.z + runner.laneOffset(), 1e-4f);
    scene.Frames(2);
    EXPECT_GT(scene.position().x, forwardAtTurn);
}

// The pause of a turn is 0.2 s of game time, not a whole number of frames: at
// every frame rate the runner covers the same way in the half second after a
// turn (30 fps once stood 7 frames, 0.233 s; 144 fps 29 frames, 0.201 s).
TEST(RunnerTurns, ThePauseOfATurnIsTheSameAtEveryFrameRate) {
    for (int fps : {30, 60, 144}) {
        RunnerScene scene;
        scene.Build();
        scene.StartRunning();
        PlayerMovement& runner = *scene.runner;
        ASSERT_NE(scene.RunIntoTurnZone(), nullptr) << fps << " fps";
        runner.rightInput();
        ASSERT_EQ(runner.heading(), 90) << fps << " fps";
        const float forwardAtTurn = scene.position().x;
        constexpr double kAfterTurn = 0.5, kPause = 0.2;
        const int frames = static_cast<int>(kAfterTurn * fps + 0.5);
        for (int i = 0; i < frames; ++i) scene.world.Frame(1.0 / fps);
        // The ramp adds under 0.001 units/s in half a second.
        const double expected = runner.runSpeed * runner.speedMultiplier() * (kAfterTurn - kPause);
        EXPECT_NEAR(scene.position().x - forwardAtTurn, expected, 0.01) << fps << " fps";
    }
}

TEST(RunnerTurns, AnExitChosenBeforehandStaysWhateverTheSwipe) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    ChunkInfo* chunk = scene.RunIntoTurnZone();
    chunk->chunkEnd = chunk->leftChunkEnd;
    size_t laid = scene.track->activeChunkQueue.size();
    scene.runner->rightInput();
    EXPECT_EQ(scene.runner->heading(), 90);
    EXPECT_TRUE(chunk->chunkEnd == chunk->leftChunkEnd);
    EXPECT_EQ(scene.track->zeroPoint, chunk->leftChunkEnd->transform().position());
    EXPECT_EQ(scene.track->activeChunkQueue.size(), laid) << "a preset exit is not reported to the track";
}

TEST(RunnerTurns, FourLeftTurnsComeBackToHeadingZero) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    PlayerMovement& runner = *scene.runner;
    for (int expected : {-90, -180, -270}) {
        scene.TurnAtNextZone(true);
        EXPECT_EQ(runner.heading(), expected);
    }
    scene.RunIntoTurnZone();
    runner.leftInput();
    EXPECT_EQ(runner.heading(), -360);
    scene.Frames(1);
    EXPECT_EQ(runner.heading(), 0);
    EXPECT_TRUE(runner.isRunningOnZ());

    scene.Seconds(0.3);
    Vec3 before = scene.position();
    scene.Frames(5);
    EXPECT_GT(scene.position().z, before.z);
    EXPECT_NEAR(scene.position().x, before.x, 1e-3f);
}

TEST(RunnerTurns, AnArmedTurnWhoseChunkIsGoneChangesLaneInstead) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    ChunkInfo* chunk = scene.RunIntoTurnZone();
    scene.world.Destroy(chunk->gameObject());
    scene.Frames(1);
    ASSERT_EQ(scene.runner->turningChunk(), nullptr);
    scene.runner->rightInput();
    EXPECT_EQ(scene.runner->heading(), 0);
    EXPECT_FALSE(scene.runner->isLeft);
    EXPECT_FALSE(scene.runner->canLeftTurn || scene.runner->canRightTurn);
}

TEST(RunnerTurns, AZoneSoonAfterATurnArmsNothingButStillBecomesTheTurningChunk) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    PlayerMovement& runner = *scene.runner;
    scene.TurnAtNextZone(false);
    runner.turnTimer = 2;  // 0.4 s into a turn
    GameObject& chunk = scene.world.Create("Turn", {0, 100, 0}, Quat::Identity());
    GameObject* zone = chunk.Find("Zone");
    runner.OnTriggerEnter(*zone->GetComponent<Collider>());
    EXPECT_FALSE(runner.canLeftTurn || runner.canRightTurn);
    EXPECT_EQ(runner.turningChunk(), chunk.GetComponent<ChunkInfo>());
}

}  // namespace
}  // namespace qv::testing
