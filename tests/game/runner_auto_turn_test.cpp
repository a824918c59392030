// Turns the runner takes by itself: on level 2, under hover, and after a
// building hit at the end of the next countdown.
#include "common/tags.h"
#include "tests/game/runner_fixture.h"

namespace qv::testing {
namespace {

// Which end the turning chunk has selected when the runner meets its zone. Unchosen leaves the
// chunk as the "Turn" template builds it, with both side exits set but no chunkEnd.
enum class Exit { Unchosen, Left, Right, Elsewhere };

struct AutoTurnCase {
    const char* what;
    Exit exit;
    // Not read for Exit::Unchosen, where the test accepts 90 or -90.
    int expectedHeading;  // 0: no turn
};

class AutoTurnOnLevelTwo : public ::testing::TestWithParam<AutoTurnCase> {};

TEST_P(AutoTurnOnLevelTwo, ATurnZoneTurnsTheRunnerByItself) {
    RunnerScene scene;
    scene.Build();
    scene.StartRunning();
    scene.track->level = 2;
    scene.Seconds(0.7);
    GameObject& chunkObject = scene.world.Create("Turn", {0, 100, 0}, Quat::Identity());
    ChunkInfo& chunk = *chunkObject.GetComponent<ChunkInfo>();
    // A child of the chunk that is neither its left nor its right exit, so choosing it as the end
    // gives the runner no side to turn to.
    GameObject& elsewhere = scene.world.CreateObject("Straight On", &chunkObject);
    switch (GetParam().exit) {
        case Exit::Unchosen: break;
        case Exit::Left: chunk.chunkEnd = chunk.leftChunkEnd; break;
        case Exit::Right: chunk.chunkEnd = chunk.rightChunkEnd; break;
        case Exit::Elsewhere: chunk.chunkEnd = &elsewhere; break;
    }
    // The contact is handed over directly and no frame follows, so the heading has to change
    // within this call.
    scene.runner->OnTriggerEnter(*chunkObject.Find("Zone")->GetComponent<Collider>());

    if (GetParam().exit == Exit::Unchosen) {
        EXPECT_TRUE(scene.runner->heading() == 90 || scene.runner->heading() == -90) << scene.runner->heading();
        // The side picked must also be stored in the chunk, not just taken by the runner.
        EXPECT_TRUE(chunk.chunkEnd == chunk.leftChunkEnd || chunk.chunkEnd == chunk.rightChunkEnd);
    } else {
        EXPECT_EQ(scene.runner->heading(), GetParam().expectedHeading);
    }
    // Checks both ways: the message must appear for Elsewhere and stay out of the log in the other
    // three cases.
    EXPECT_EQ(scene.world.log().Contains("Turn Chunk had no exit point"), GetParam().exit == Exit::Elsewhere);
    EXPECT_FALSE(scene.runner->willAutoTurn());
}

INSTANTIATE_TEST_SUITE_P(Exits, AutoTurnOnLevelTwo,
                         ::testing::Values(AutoTurnCase{"unchosen: a random side", Exit::Unchosen, 0},
                                           AutoTurnCase{"left exit preset", Exit::Left, -90},
                                           AutoTurnCase{"right exit preset", Exit::Right, 90},
                                           AutoTurnCase{"no exit of its own", Exit::Elsewhere, 0}));

TEST(AutoTurn, UnderHoverEveryZoneTurnsAndTheRunnerRisesAndSpeedsUp) {
    RunnerScene scene;
    scene.Build({.powerUps = true});
    GameObject& cameraObject = scene.world.CreateObject("Camera");
    cameraObject.SetTag(tag::kMainCamera);
    Camera& camera = cameraObject.AddComponent<Camera>();
    scene.StartRunning();
    scene.Seconds(0.5);
    EXPECT_EQ(camera.fieldOfView, PlayerMovement::kRestFov);
    EXPECT_NEAR(scene.runner->height(), PlayerMovement::kRestHeight, 1e-5f);
    float speedBefore = scene.runner->runSpeed;
    scene.powerUps->GetHover();
    scene.Seconds(0.6);
    EXPECT_NEAR(scene.runner->height(), PlayerMovement::kHoverHeight, 1e-4f);
    // After 0.6 s the view only has to be well on its way; the exact kHoverFov is checked 0.5 s
    // later.
    EXPECT_GT(camera.fieldOfView, PlayerMovement::kRestFov + 10);
    // A speed of 14 before the hover should become 18.9, give or take 0.05.
    EXPECT_NEAR(scene.runner->runSpeed, speedBefore * 1.35f, 0.05f);
    float hoverSpeed = scene.runner->runSpeed;
    scene.Seconds(0.5);
    EXPECT_EQ(scene.runner->runSpeed, hoverSpeed) << "no ramp while hovering";
    EXPECT_EQ(camera.fieldOfView, PlayerMovement::kHoverFov);

    GameObject& chunk = scene.world.Create("Turn", {0, 100, 0}, Quat::Identity());
    // Presetting the exit fixes the expected heading at 90; an unchosen end would allow either
    // side.
    chunk.GetComponent<ChunkInfo>()->chunkEnd = chunk.GetComponent<ChunkInfo>()->rightChunkEnd;
    scene.runner->OnTriggerEnter(*chunk.Find("Zone")->GetComponent<Collider>());
    EXPECT_EQ(scene.runner->heading(), 90);
}

TEST(AutoTurn, ABuildingHitEndsTheNextCountdownWithTheArmedTurn) {
    RunnerScene scene;
    scene.Build({.hud = true, .powerUps = true});
    scene.StartRunning();
    ChunkInfo* chunk = scene.RunIntoTurnZone(tag::kLTurn);
    ASSERT_TRUE(scene.runner->canLeftTurn);
    ASSERT_FALSE(scene.runner->canRightTurn);
    chunk->chunkEnd = chunk->leftChunkEnd;

    // The player missed the turn and ran into the buildings that close the way on.
    scene.powerUps->GetShield();
    // The shield needs a frame to become active before the hit.
    scene.Frames(1);
    GameObject& wall = scene.world.CreateObject("Wall");
    wall.SetTag(tag::kBuilding);
    // Far above the road, so the frames run below bring no contact with the wall of their own.
    wall.transform().SetPosition({0, 500, 0});
    scene.runner->OnTriggerEnter(wall.AddComponent<BoxCollider>());
    EXPECT_TRUE(scene.runner->isKnockedDown()) << "a shield does not protect from buildings";
    // The hit only arms the turn; the heading must not change before the countdown is over.
    EXPECT_EQ(scene.runner->heading(), 0);

    // About 1.5 s on the ground and a countdown of 3 s make 4.5 s, so a limit of 5 s leaves a
    // little room.
    ASSERT_TRUE(scene.RunUntil([&] { return scene.runner->move; }, 5.0));
    EXPECT_EQ(scene.runner->heading(), -90);
    EXPECT_EQ(scene.track->zeroPoint, chunk->leftChunkEnd->transform().position());
    EXPECT_TRUE(scene.runner->willAutoTurn()) << "only a turn zone's automatic turn clears it";
}

}  // namespace
}  // namespace qv::testing
