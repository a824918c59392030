// What the runner's contacts do: enemies and buildings, lives, the lose panel
// and the revival.
#include <cmath>

#include "common/object_names.h"
#include "common/saved_keys.h"
#include "common/scene_names.h"
#include "common/tags.h"
#include "tests/game/runner_fixture.h"

namespace qv::testing {
namespace {

// An object far above the road, so only the contact a test hands over counts.
Collider& Obstacle(World& world, const std::string& name, std::string_view tag) {
    GameObject& object = world.CreateObject(name);
    object.SetTag(tag);
    object.transform().SetPosition({0, 500, 0});
    return object.AddComponent<BoxCollider>();
}

class RunnerContacts : public ::testing::Test {
protected:
    void SetUp() override {
        scene.world.templates().Add({"Explosion", [](GameObject& root) { root.SetTag("Explosion"); }});
        scene.Build({.hud = false, .powerUps = true, .playScore = true});
        scene.runner->explosion = "Explosion";
        scene.StartRunning();
    }
    void Shield() {
        scene.powerUps->GetShield();
        scene.Frames(1);
        ASSERT_TRUE(scene.powerUps->shieldActive);
    }
    int lives() { return scene.world.store().GetInt(key::kLives); }

    RunnerScene scene;
};

TEST_F(RunnerContacts, AShieldSmashesAnEnemyButNotABuilding) {
    Shield();
    int livesBefore = lives();
    Collider& enemy = Obstacle(scene.world, "Robot", tag::kEnemy);
    scene.runner->OnTriggerEnter(enemy);
    EXPECT_FALSE(enemy.gameObject().activeSelf());
    GameObject* blast = scene.world.FindWithTag("Explosion");
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(blast->transform().position(), scene.position());
    EXPECT_EQ(scene.score->coinsCollected, 10);
    EXPECT_EQ(lives(), livesBefore);
    EXPECT_TRUE(scene.runner->move);

    // Road pieces tagged as enemies are left alone.
    Collider& road = Obstacle(scene.world, std::string(object_name::kRoadPiece), tag::kEnemy);
    road.gameObject().AddComponent<MeshRenderer>();
    scene.runner->OnTriggerEnter(road);
    EXPECT_TRUE(road.gameObject().activeSelf());
    EXPECT_EQ(scene.score->coinsCollected, 10);

    Vec3 at = scene.position();
    scene.runner->OnTriggerEnter(Obstacle(scene.world, "Wall", tag::kBuilding));
    EXPECT_EQ(lives(), livesBefore - 1);
    EXPECT_FALSE(scene.runner->move);
    EXPECT_TRUE(scene.runner->isKnockedDown());
    EXPECT_TRUE(scene.runner->willAutoTurn());
    EXPECT_EQ(scene.runner->hitPos, at);
    EXPECT_NEAR(scene.position().z, at.z - 0.6f, 1e-4f);

    // Down, the runner ignores contacts.
    scene.runner->OnTriggerEnter(Obstacle(scene.world, "Wall2", tag::kBuilding));
    EXPECT_EQ(lives(), livesBefore - 1);
}

// When the hover runs out the runner sinks from hover height to the road in
// about 0.4 s, and on the way no jump or slide clears a barrier across the
// road: the hover's cover lasts until it is back on its feet.
TEST_F(RunnerContacts, TheHoverCoversTheRunnerUntilItHasComeDown) {
    scene.powerUps->GetHover();
    scene.Seconds(0.6);
    ASSERT_NEAR(scene.runner->height(), PlayerMovement::kHoverHeight, 1e-4f);
    scene.powerUps->hoverTimer = 0.001f;
    scene.Frames(3);
    ASSERT_FALSE(scene.powerUps->hoverActive);
    ASSERT_GT(scene.runner->height(), PlayerMovement::kRestHeight + 1);

    const int livesBefore = lives();
    Collider& barrier = Obstacle(scene.world, "Barrier", tag::kEnemy);
    scene.runner->OnTriggerEnter(barrier);
    EXPECT_FALSE(barrier.gameObject().activeSelf()) << "smashed as under the hover";
    EXPECT_EQ(lives(), livesBefore);
    EXPECT_EQ(scene.score->coinsCollected, 10);
    EXPECT_TRUE(scene.runner->move);

    // Back on the road it is exposed again.
    ASSERT_TRUE(scene.RunUntil([&] { return scene.runner->height() <= PlayerMovement::kRestHeight; }, 1.0));
    scene.runner->OnTriggerEnter(Obstacle(scene.world, "Barrier2", tag::kEnemy));
    EXPECT_EQ(lives(), livesBefore - 1);
}

TEST_F(RunnerContacts, AnUnshieldedEnemyCostsALifeAndScoresNothing) {
    int livesBefore = lives();
    Collider& enemy = Obstacle(scene.world, "Robot", tag::kEnemy);
    scene.runner->OnTriggerEnter(enemy);
    EXPECT_TRUE(enemy.gameObject().activeSelf());
    EXPECT_EQ(lives(), livesBefore - 1);
    EXPECT_EQ(scene.score->coinsCollected, 0);
    EXPECT_FALSE(scene.runner->willAutoTurn());
}

TEST_F(RunnerContacts, ARevivalStandsTwelveUnitsBackWithAShieldAndCountsDown) {
    Vec3 hitAt = scene.position();
    scene.runner->HitEnemy();
    scene.Seconds(1.4);
    EXPECT_FALSE(scene.powerUps->shieldActive);
    EXPECT_TRUE(scene.runner->isKnockedDown());
    ASSERT_TRUE(scene.RunUntil([&] { return !scene.runner->isKnockedDown(); }, 0.2));
    EXPECT_NEAR(scene.position().z, hitAt.z - 0.6f - 12.0f, 1e-3f);
    EXPECT_TRUE(scene.runner->move) << "without a HUD the run goes on at once";
    EXPECT_EQ(scene.runner->hitPos, Vec3{}) << "the countdown clears the last hit";
    scene.Frames(1);
    EXPECT_TRUE(scene.powerUps->shieldActive);
}

// Running toward the origin, "back" is toward larger coordinates: the runner
// must not be set down 12 units further on.
TEST(RunnerRevival, BackMeansAgainstTheHeadingEvenWhenRunningTowardTheOrigin) {
    RunnerScene scene;
    scene.Build({.hud = true, .powerUps = true});
    scene.StartRunning();
    scene.TurnAtNextZone(false);
    scene.TurnAtNextZone(false);
    ASSERT_EQ(scene.runner->heading(), 180);
    // Far enough down the new road for a full step back.
    scene.Seconds(1.0);
    ASSERT_GT(scene.position().z, 0);

    Vec3 hitAt = scene.position();
    scene.runner->HitEnemy();
    scene.Seconds(1.55);
    EXPECT_NEAR(scene.position().z, hitAt.z + 0.6f + 12.0f, 1e-3f);
    EXPECT_TRUE(scene.powerUps->shieldActive);

    // The HUD's countdown runs before the runner moves again.
    ASSERT_NE(scene.countdown, nullptr);
    EXPECT_TRUE(scene.countdown->activeSelf());
    EXPECT_EQ(scene.countdown->GetComponent<Text>()->text, "3");
    EXPECT_FALSE(scene.runner->move);
    scene.Seconds(2.0);
    EXPECT_EQ(scene.countdown->GetComponent<Text>()->text, "1");
    scene.Seconds(1.05);
    EXPECT_FALSE(scene.countdown->activeSelf());
    EXPECT_TRUE(scene.runner->move);
}

// Hit as it turns, the runner has no road behind it on the new heading: the
// junction ends there. It gets up where it turned and runs on along the exit,
// not set down past the junction's side where it would turn a second time.
TEST(RunnerRevival, AHitRightAfterATurnGetsUpWhereTheRunnerTurned) {
    for (int framesAfterTurn : {0, 1, 20}) {
        SCOPED_TRACE(framesAfterTurn);
        RunnerScene scene;
        scene.Build({.hud = false, .powerUps = true});
        scene.StartRunning();
        ChunkInfo* junction = scene.RunIntoTurnZone();
        ASSERT_NE(junction, nullptr);
        scene.runner->rightInput();
        ASSERT_EQ(scene.runner->heading(), 90);
        const Vec3 turnedAt = scene.position();
        scene.Frames(1 + framesAfterTurn);
        const Vec3 hitAt = scene.position();

        scene.runner->HitEnemy();
        ASSERT_TRUE(scene.RunUntil([&] { return !scene.runner->isKnockedDown(); }, 2.0));
        EXPECT_GE(scene.position().x, turnedAt.x - 0.6f - 1e-3f) << "set down behind the junction";
        EXPECT_LE(scene.position().x, hitAt.x);
        const Vec3 onJunction = junction->transform().InverseTransformPoint(scene.position());
        EXPECT_LE(std::abs(onJunction.x), 5.0f) << "beside the junction, off the road";

        scene.Seconds(1.0);
        EXPECT_EQ(scene.runner->heading(), 90);
        EXPECT_GT(scene.position().x, turnedAt.x) << "runs on along the exit";
    }
}

// Far enough along the new road, the full twelve units back still apply.
TEST(RunnerRevival, AHitWellAfterATurnStandsTheFullTwelveBack) {
    RunnerScene scene;
    scene.Build({.hud = false, .powerUps = true});
    scene.StartRunning();
    scene.TurnAtNextZone(true);
    ASSERT_EQ(scene.runner->heading(), -90);
    scene.Seconds(1.5);
    const Vec3 hitAt = scene.position();
    scene.runner->HitEnemy();
    ASSERT_TRUE(scene.RunUntil([&] { return !scene.runner->isKnockedDown(); }, 2.0));
    EXPECT_NEAR(scene.position().x, hitAt.x + 0.6f + 12.0f, 1e-3f);
}

struct LivesCase {
    int character;
    int lives;
};

class LivesPerCharacter : public ::testing::TestWithParam<LivesCase> {};

TEST_P(LivesPerCharacter, StartWithTheCharactersLivesAndLoseOnTheLast) {
    RunnerScene scene;
    scene.world.store().SetInt(key::kPlayerCharacter, GetParam().character);
    scene.Build({.tutorialSteps = 10, .lifeIcons = 5});
    scene.Frames(1);
    Store& store = scene.world.store();
    ASSERT_EQ(store.GetInt(key::kLives), GetParam().lives);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(scene.icons[static_cast<size_t>(i)]->texture, i < GetParam().lives ? "heart" : "skull") << i;

    scene.StartRunning();
    for (int hit = 1; hit < GetParam().lives; ++hit) {
        scene.runner->HitEnemy();
        EXPECT_FALSE(scene.runner->triggerredLoseUI);
        ASSERT_TRUE(scene.RunUntil([&] { return scene.runner->move; }, 2.0)) << "no revival after hit " << hit;
    }
    EXPECT_EQ(store.GetInt(key::kLives), 1);
    EXPECT_EQ(scene.icons[1]->texture, "skull");

    scene.runner->HitEnemy();
    Vec3 down = scene.position();
    EXPECT_EQ(store.GetInt(key::kLives), 0);
    EXPECT_TRUE(scene.runner->triggerredLoseUI);
    EXPECT_EQ(scene.icons[0]->texture, "skull");
    scene.Seconds(1.4);
    EXPECT_TRUE(scene.tutorial->gameObject().activeSelf());
    scene.Seconds(0.2);
    // The lose panel's call ends the tutorial; no revival comes. Without a HUD to
    // call, the content error is named, once.
    EXPECT_FALSE(scene.tutorial->gameObject().activeSelf());
    EXPECT_TRUE(scene.world.log().Contains("Missing required object: BasicGameplayUI"));
    EXPECT_TRUE(scene.world.log().Contains("Tutorial Complete"));
    scene.Seconds(2.0);
    EXPECT_TRUE(scene.runner->isKnockedDown());
    EXPECT_FALSE(scene.runner->move);
    EXPECT_EQ(scene.position(), down);

    // A revive granted by the game-over screen brings one life back.
    store.SetInt(key::kLives, 1);
    scene.runner->RevivePlayer();
    scene.Frames(1);
    EXPECT_EQ(scene.icons[0]->texture, "heart");
    EXPECT_EQ(scene.icons[1]->texture, "skull");
    EXPECT_TRUE(scene.runner->move);
}

INSTANTIATE_TEST_SUITE_P(Characters, LivesPerCharacter,
                         ::testing::Values(LivesCase{0, 4}, LivesCase{1, 3}, LivesCase{2, 3}, LivesCase{3, 3},
                                           // No such character: the runner is character 0 in every respect.
                                           LivesCase{7, 4}, LivesCase{-1, 4}));

// At its last life the runner hands the run to the HUD, 1.5 s after the hit and once.
// This scene has no game-over screens, so the HUD says it cannot end the run.
TEST(RunnerLose, TheLastLifeLostCallsTheHudsLoseWhichShowsTheMessage) {
    RunnerScene scene;
    scene.Build({.hud = true, .powerUps = true});
    BasicGameplayUI& hud = *scene.world.FindComponent<BasicGameplayUI>();
    GameObject& message = scene.world.CreateObject("LoseText");
    hud.loseText = message;
    const auto handedOver = [&] {
        int count = 0;
        for (const LogEntry& entry : scene.world.log().Entries())
            if (entry.text.find("no GameOverUI") != std::string::npos) ++count;
        return count;
    };
    scene.StartRunning();
    EXPECT_FALSE(message.activeSelf()) << "hidden from the start";

    scene.world.store().SetInt(key::kLives, 1);
    scene.Frames(1);
    scene.runner->HitEnemy();
    scene.Seconds(1.4);
    EXPECT_FALSE(message.activeSelf());
    EXPECT_EQ(handedOver(), 0);
    scene.Seconds(0.2);
    EXPECT_TRUE(message.activeSelf());
    EXPECT_EQ(handedOver(), 1);
    scene.Seconds(5);
    EXPECT_EQ(handedOver(), 1);
    EXPECT_FALSE(scene.runner->move) << "no revival without the game-over screens";
}

TEST(RunnerReplay, ReplayWhilePausedRestartsTheRunSceneWithTimeRunning) {
    RunnerScene scene;
    scene.Build();
    scene.world.SetBuildList({{std::string(scene_name::kHome), [](World&) {}},
                              {std::string(scene_name::kGamePlay), [](World& w) { w.CreateObject("FreshRun"); }}});
    scene.StartRunning();
    scene.world.time().SetTimeScale(0);
    scene.runner->OnReplayClicked();
    EXPECT_EQ(scene.world.time().timeScale(), 1);
    EXPECT_EQ(scene.world.store().GetInt(key::kLives), 3);
    scene.Frames(1);
    EXPECT_EQ(scene.world.activeScene().name(), scene_name::kGamePlay);
    EXPECT_NE(scene.world.FindByPath("FreshRun"), nullptr);
    EXPECT_FALSE(PlayerMovement::instance(scene.world)) << "the old run went with its scene";
}

TEST(RunnerStats, AStatMarkerCountsOnlyWhileJumpingOrSliding) {
    RunnerScene scene;
    scene.Build();
    scene.GiveTheCharacterAJump();
    scene.StartRunning();
    ASSERT_TRUE(scene.runner->anim);

    Collider& marker = Obstacle(scene.world, "Marker", tag::kStat);
    scene.runner->OnTriggerEnter(marker);
    EXPECT_EQ(scene.world.store().GetInt(key::kStatObsJumped), 0);

    scene.runner->upInput();
    scene.Frames(2);
    ASSERT_TRUE(scene.runner->isJumping());
    CapsuleCollider* capsule = scene.runner->GetComponent<CapsuleCollider>();
    EXPECT_EQ(capsule->center, (Vec3{0, 3, 0}));
    scene.runner->OnTriggerEnter(marker);
    EXPECT_EQ(scene.world.store().GetInt(key::kStatObsJumped), 1);
    EXPECT_EQ(scene.world.store().GetInt(key::kStatObsSlide), 0);
}

}  // namespace
}  // namespace qv::testing
