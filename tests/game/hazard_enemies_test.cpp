// Running enemies and missile launchers, with the content's templates and the real runner.
#include <gtest/gtest.h>

#include <cmath>

#include "content/hazards/hazards.h"
#include "tests/game/runner_fixture.h"
#include "track/missile_enemy.h"
#include "track/runner_enemy.h"

namespace qv::testing {
namespace {

constexpr const char* kEnemy = "RunnerEnemy_Wide";
constexpr const char* kLauncher = "MissileLauncher";

class EnemyScene : public ::testing::Test {
protected:
    void SetUp() override {
        AddHazardTemplates(scene.world);
        scene.Build();
    }
    // A hazard template straight ahead on the lane centre line, turned as the placer turns it.
    GameObject& Place(const char* name, float ahead, float laneOffset) {
        Vec3 at{scene.track->zeroPoint.x + laneOffset, 0.55f, scene.position().z + ahead};
        GameObject& object = scene.world.Create(name, at, Quat::Identity());
        object.transform().Rotate({0, 180, 0});
        return object;
    }
    RunnerScene scene;
};

TEST_F(EnemyScene, ThreeInTenAreFemaleAndTakeTheOtherLaneAndOnlyTheyCanSwap) {
    int females = 0;
    constexpr int kCount = 400;
    std::vector<RunnerEnemy*> enemies;
    for (int i = 0; i < kCount; ++i)
        enemies.push_back(Place(kEnemy, 200, 0).GetComponentInChildren<RunnerEnemy>());
    scene.Frames(1);
    for (RunnerEnemy* e : enemies) {
        if (!e->female) continue;
        ++females;
        EXPECT_EQ(e->isLeft, !scene.runner->isLeft);
        EXPECT_TRUE(e->models[1]->activeSelf());
        EXPECT_FALSE(e->models[0]->activeSelf());
    }
    EXPECT_NEAR(females / static_cast<double>(kCount), 0.3, 0.06);

    RunnerEnemy* female = *std::find_if(enemies.begin(), enemies.end(), [](auto* e) { return e->female; });
    RunnerEnemy* runnerModel = *std::find_if(enemies.begin(), enemies.end(), [](auto* e) { return !e->female; });
    const bool maleLane = runnerModel->isLeft;
    runnerModel->SwapLane();
    const bool startLeft = female->isLeft;
    female->SwapLane();
    scene.Frames(30);  // 0.5 s: not yet
    EXPECT_EQ(female->isLeft, startLeft);
    scene.Frames(8);   // past 0.6 s: swapped, sliding
    EXPECT_EQ(female->isLeft, !startLeft);
    EXPECT_LT(std::abs(female->xPos), 2.5f);
    scene.Frames(20);  // a third of a second after the swap it stands on its new lane
    EXPECT_FLOAT_EQ(female->xPos, female->isLeft ? -2.5f : 2.5f);
    EXPECT_EQ(runnerModel->isLeft, maleLane) << "only the female model swaps";

    // Two calls before the first swap: two swaps.
    female->SwapLane();
    scene.Frames(10);
    female->SwapLane();
    scene.Frames(60);
    EXPECT_EQ(female->isLeft, !startLeft);
}

TEST_F(EnemyScene, TheRunningModelRunsOnlyAtAMovingRunnerCloserThan60) {
    RunnerEnemy* far = Place(kEnemy, 90, 0).GetComponentInChildren<RunnerEnemy>();
    RunnerEnemy* near = Place(kEnemy, 50, 0).GetComponentInChildren<RunnerEnemy>();
    scene.Frames(1);
    for (RunnerEnemy* e : {far, near}) e->female = false;
    const Vec3 nearStart = near->transform().position();
    scene.Frames(5);  // the runner is still in its start delay
    EXPECT_TRUE(near->stopRunning);
    EXPECT_EQ(near->transform().position(), nearStart);

    scene.StartRunning();
    const Vec3 farStart = far->transform().position();
    Vec3 before = near->transform().position();
    scene.Frames(6);
    EXPECT_FALSE(near->stopRunning);
    // Backwards along its own axis, at the runner, at 20 units per second.
    EXPECT_NEAR(before.z - near->transform().position().z, 20.0f * 6 / 60, 0.05f);
    ASSERT_GE(Distance(farStart, scene.position()), 60);
    EXPECT_EQ(far->transform().position(), farStart);
}

// On the road out of a junction ahead, an enemy within 60 units waits while the
// runner is still on the road in: running round the corner it would meet the
// runner just as it turns, with no time left to see and dodge it.
TEST_F(EnemyScene, AnEnemyRoundACornerWaitsUntilTheRunnerIsOnItsRoad) {
    // The cross road runs along +x, 20 units ahead; the enemy stands 25 units along it.
    const Vec3 at{scene.track->zeroPoint.x + 25, 0.55f, scene.position().z + 20};
    GameObject& object = scene.world.Create(kEnemy, at, Quat::Euler(0, 90, 0));
    object.transform().Rotate({0, 180, 0});
    RunnerEnemy* enemy = object.GetComponentInChildren<RunnerEnemy>();
    scene.Frames(1);
    enemy->female = false;
    scene.StartRunning();
    const Vec3 start = enemy->transform().position();
    ASSERT_LT(Distance(start, scene.position()), RunnerEnemy::kChaseDistance);

    // Off its road: it stands, however near.
    ASSERT_TRUE(scene.RunUntil([&] { return std::abs(scene.position().z - start.z) < 8; }, 3.0));
    EXPECT_TRUE(enemy->stopRunning);
    EXPECT_EQ(enemy->transform().position(), start);

    // On its road, across the junction: it runs at the runner.
    ASSERT_TRUE(scene.RunUntil([&] { return std::abs(scene.position().z - start.z) < 2; }, 1.0));
    scene.Frames(6);
    EXPECT_FALSE(enemy->stopRunning);
    EXPECT_LT(enemy->transform().position().x, start.x - 1.0f);
}

TEST_F(EnemyScene, TheMissileLeavesOnceWithin30AndFliesAtTheRunnerAndStaysGoneOnceSmashed) {
    GameObject& launcher = Place(kLauncher, 45, scene.runner->isLeft ? -2.5f : 2.5f);
    auto* enemy = launcher.GetComponent<MissileEnemy>();
    scene.Frames(1);
    GameObject& missile = *enemy->missile;
    EXPECT_FALSE(missile.activeSelf());
    EXPECT_EQ(missile.transform().localPosition(), (Vec3{0, 1.86f, 2}));

    scene.StartRunning();
    ASSERT_TRUE(scene.RunUntil([&] { return missile.activeSelf(); }, 5.0));
    EXPECT_LT(enemy->distToPlayer, 30.0f);
    EXPECT_GT(enemy->distToPlayer, 29.0f);
    Vec3 before = missile.transform().position();
    scene.Frames(6);
    Vec3 flown = missile.transform().position() - before;
    EXPECT_NEAR(flown.z, -15.0f * 6 / 60, 1e-3f);  // down the lane toward the runner
    EXPECT_NEAR(flown.x, 0, 1e-4f);
    EXPECT_NEAR(flown.y, 0, 1e-4f);

    // Smashed under a shield (switched off): a launcher does not re-arm.
    missile.SetActive(false);
    scene.Frames(10);
    EXPECT_FALSE(missile.activeSelf());
}

}  // namespace
}  // namespace qv::testing
