// Pickups: the power-up chance counter, what collecting gives, and the coin magnet.
#include <gtest/gtest.h>

#include "common/play_score.h"
#include "common/saved_keys.h"
#include "common/tags.h"
#include "common/template_names.h"
#include "content/hazards/hazards.h"
#include "pickups/pick_up.h"
#include "pickups/pickup_handler.h"
#include "pickups/power_ups_handler.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv::testing {
namespace {

// A runner stand-in with the power-up timers, a score, the chance counter and
// pickups made from the content's template.
class PickupScene {
public:
    // The world comes first because the pointers below are looked up in it by the constructor.
    // They are borrowed, so the scene deletes nothing through them and they are of no use once the
    // scene is gone.
    World world;
    GameObject* runner = nullptr;
    PowerUpsHandler* powerUps = nullptr;
    PickupHandler* handler = nullptr;
    PlayScore* score = nullptr;

    // The seed goes straight to the world, so a test that loops over seeds gets a different
    // power-up draw in each scene.
    explicit PickupScene(uint64_t seed = 1) : world(seed) {
        AddHazardTemplates(world);
        world.Create(Template{"Runner",
                              [](GameObject& root) {
                                  // The tag is what the lookup after this Create finds the runner
                                  // by; without it runner would be null and the next line would
                                  // dereference it.
                                  root.SetTag(tag::kPlayer);
                                  root.AddComponent<AudioSource>();
                                  root.AddComponent<PowerUpsHandler>();
                              }},
                     {0, 0.55f, 0}, Quat::Identity());
        runner = world.FindWithTag(tag::kPlayer);
        powerUps = runner->GetComponent<PowerUpsHandler>();
        world.Create(Template{"Run", [](GameObject& root) {
                                  root.AddComponent<PickupHandler>();
                                  root.AddComponent<PlayScore>();
                              }},
                     {}, Quat::Identity());
        handler = PickupHandler::instance(world).get();
        score = world.FindComponent<PlayScore>();
        Frame();
    }
    // A fixed step of 1/60 second: the magnet test works out its expected position from this
    // length, so changing it changes those numbers too.
    void Frame() { world.Frame(1.0 / 60.0); }
    PickUp& MakePickup(const Vec3& at) {
        return *world.Create(template_name::kPickUp, at, Quat::Identity()).GetComponent<PickUp>();
    }
    // Lays a pickup out as a chunk row does; true when it became a power-up.
    static bool LayOut(PickUp& pickup, bool mustBeCoin = false) {
        // The flag must be set before OnObjectSpawn, which makes the choice between coin and
        // power-up. It is written on each call, so a pickup once forced to be a coin is free to
        // draw again on a later plain call.
        pickup.mustBeCoin = mustBeCoin;
        pickup.OnObjectSpawn();
        return pickup.itemNo != 0;
    }
};

TEST(HazardPickups, FirstPowerUpComesBetweenThe120thAnd159thPickupAndForcedCoinsDoNotCount) {
    for (bool withForcedCoins : {false, true}) {
        // Both start outside the 120 to 159 range, so the first seed replaces them.
        int earliest = 1000, latest = 0;
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            PickupScene scene(seed);
            PickUp& row = scene.MakePickup({0, 0, 5});
            PickUp& forced = scene.MakePickup({0, 0, 8});
            std::vector<int> powerUpsAt;
            // Two power-ups need at most 2 x 159 = 318 layouts, so 400 leaves room, and a counter
            // that never pays out ends the loop instead of hanging it.
            for (int n = 1; n <= 400 && powerUpsAt.size() < 2; ++n) {
                if (withForcedCoins) {
                    // Three forced coins go before each counted layout. If they moved the counter,
                    // the first power-up would come at about n = 30 to 40 instead of 120 to 159.
                    for (int k = 0; k < 3; ++k) {
                        float before = scene.handler->powerUpChance;
                        ASSERT_FALSE(PickupScene::LayOut(forced, true)) << "a forced coin became a power-up";
                        ASSERT_EQ(scene.handler->powerUpChance, before) << "a forced coin moved the counter";
                    }
                }
                if (PickupScene::LayOut(row)) {
                    powerUpsAt.push_back(n);
                    // The counter restarts inside the same layout that gives the power-up, at 1
                    // and not 0.
                    EXPECT_EQ(scene.handler->powerUpChance, 1);
                    EXPECT_TRUE(row.items[static_cast<size_t>(row.itemNo)].model->activeSelf());
                    EXPECT_FALSE(row.items[0].model->activeSelf());
                }
            }
            // Must stop the test here, since the checks below index both entries.
            ASSERT_EQ(powerUpsAt.size(), 2u) << "seed " << seed;
            EXPECT_GE(powerUpsAt[0], 120) << "seed " << seed;
            EXPECT_LE(powerUpsAt[0], 159) << "seed " << seed;
            // After a power-up, 119 to 158 coins come before the next.
            EXPECT_GE(powerUpsAt[1] - powerUpsAt[0], 120) << "seed " << seed;
            // For example, power-ups at 130 and 289 are 159 apart, with 158 coins between them.
            EXPECT_LE(powerUpsAt[1] - powerUpsAt[0], 159) << "seed " << seed;
            earliest = std::min(earliest, powerUpsAt[0]);
            latest = std::max(latest, powerUpsAt[0]);
        }
        EXPECT_LT(earliest, latest) << "the draw must vary with the seed";
    }
}

TEST(HazardPickups, CollectingScoresAndCountsCoinsOrStartsThePowerUp) {
    PickupScene scene;
    PickUp& coin = scene.MakePickup({0, 0, 30});
    PickupScene::LayOut(coin, true);
    coin.OnPickUp();
    EXPECT_EQ(scene.score->coinsCollected, 1);
    // Compared with the whole score, not a difference, so this also requires that the score was 0
    // before the coin.
    EXPECT_FLOAT_EQ(scene.score->score, static_cast<float>(coin.items[0].value));
    EXPECT_FALSE(coin.gameObject().activeSelf());

    // Indexed by itemNo; slot 0 is the coin and is not read, as the loop starts at 1.
    const char* kinds[] = {"", "Shield", "Hover", "Magnet"};
    for (int item = 1; item <= 3; ++item) {
        PickUp& pickup = scene.MakePickup({0, 0, 30});
        // Set by hand instead of through LayOut, so each kind is collected exactly once with no
        // draw involved.
        pickup.itemNo = item;
        // The coin and the earlier power-ups have already raised the score, so only the difference
        // belongs to this pickup.
        float before = scene.score->score;
        pickup.OnPickUp();
        EXPECT_EQ(pickup.items[static_cast<size_t>(item)].powerupName, kinds[item]);
        EXPECT_FLOAT_EQ(scene.score->score - before, static_cast<float>(pickup.items[static_cast<size_t>(item)].value));
        EXPECT_EQ(scene.score->coinsCollected, 1) << "a power-up is no coin";
    }
    EXPECT_GT(scene.powerUps->shieldTimer, 0);
    EXPECT_GT(scene.powerUps->hoverTimer, 0);
    EXPECT_GT(scene.powerUps->magnetTimer, 0);
    EXPECT_EQ(scene.world.store().GetInt(key::kStatShieldsGot), 1);
    EXPECT_EQ(scene.world.store().GetInt(key::kStatHoversGot), 1);
    EXPECT_EQ(scene.world.store().GetInt(key::kStatMagnetsGot), 1);
}

TEST(HazardPickups, APickupLaidOutAgainAfterAPowerUpIsAPlainCoin) {
    PickupScene scene;
    PickUp& pickup = scene.MakePickup({0, 0, 30});
    scene.handler->powerUpChance = 1000;  // the next draw is a power-up
    ASSERT_TRUE(PickupScene::LayOut(pickup));
    ASSERT_FALSE(PickupScene::LayOut(pickup)) << "the counter starts again at 1: a coin";
    EXPECT_TRUE(pickup.items[0].model->activeSelf());
    for (size_t i = 1; i < pickup.items.size(); ++i) EXPECT_FALSE(pickup.items[i].model->activeSelf());
    pickup.OnPickUp();
    EXPECT_EQ(scene.score->coinsCollected, 1);
    // Three idle timers at -1 each add up to -3. A power-up started by mistake would put one of
    // them above zero and lift the sum past the limit.
    EXPECT_LE(scene.powerUps->shieldTimer + scene.powerUps->hoverTimer + scene.powerUps->magnetTimer, -3);
}

struct MagnetCase {
    const char* what;
    float distance;  // from the runner, straight ahead... or beside it
    bool coin;
    bool moves;
    bool collected;
};

TEST(HazardPickups, MagnetPullsCoinsWithinEightAndCollectsThemUnderTwoAndAHalf) {
    // After two frames the coin at 7.9 has covered a tenth of the remaining way twice, leaving it
    // about 6.4 to the side: moved, but still too far to be collected.
    const MagnetCase kCases[] = {
        {"coin at 7.9 starts moving", 7.9f, true, true, false},
        {"coin at 8 stays", 8.0f, true, false, false},
        {"coin at 2.4 is collected", 2.4f, true, true, true},
        {"power-up at 2 is neither pulled nor collected", 2.0f, false, false, false},
    };
    for (const MagnetCase& c : kCases) {
        PickupScene scene;
        scene.powerUps->GetMagnet();
        scene.Frame();  // the flag is set by the timers' frame
        ASSERT_TRUE(scene.powerUps->magnetActive);
        // Beside the runner (x), so the distance is exact; the pickup's root is the measure.
        Vec3 at = scene.runner->transform().position() + Vec3{c.distance, 0, 0};
        PickUp& pickup = scene.MakePickup(at);
        if (c.coin) {
            PickupScene::LayOut(pickup, true);
        } else {
            // Choosing the item directly avoids the random draw; the models are then switched to
            // agree with it.
            pickup.itemNo = 1;
            for (auto& item : pickup.items) item.model->SetActive(false);
            pickup.items[1].model->SetActive(true);
        }
        scene.Frame();
        scene.Frame();
        // Exact comparison is meant: a pickup that is not pulled keeps the very position it was
        // created at.
        bool moved = !(pickup.transform().position() == at);
        EXPECT_EQ(moved, c.moves) << c.what;
        EXPECT_EQ(!pickup.gameObject().activeSelf(), c.collected) << c.what;
        EXPECT_EQ(scene.score->coinsCollected, c.collected ? 1 : 0) << c.what;
    }
}

TEST(HazardPickups, MagnetAimsAheadOfTheRunnerAndNothingIsCollectedTwice) {
    PickupScene scene;
    scene.powerUps->GetMagnet();
    scene.Frame();
    // Six units is inside the pull range but outside the collecting range, so the first frame
    // shows a pure pull.
    PickUp& pickup = scene.MakePickup(scene.runner->transform().position() + Vec3{6, 0, 0});
    PickupScene::LayOut(pickup, true);
    Vec3 start = pickup.transform().position();
    scene.Frame();
    // One frame covers 6 x frame time of the way to the point 1.5 ahead of the runner.
    Vec3 aim = scene.runner->transform().position() + Vec3{0, 0, 1.5f};
    // The factor is 0.1, so x goes from 6 to 5.4 and z gains 0.15.
    Vec3 expected = start + (aim - start) * (6.0f / 60.0f);
    EXPECT_NEAR(pickup.transform().position().x, expected.x, 1e-3f);
    EXPECT_NEAR(pickup.transform().position().z, expected.z, 1e-3f);

    // The pull needs only about ten frames to bring the coin within reach; 120 is a limit that
    // lets the assertion below fail instead of looping forever.
    for (int i = 0; i < 120 && pickup.gameObject().activeSelf(); ++i) scene.Frame();
    ASSERT_FALSE(pickup.gameObject().activeSelf());
    EXPECT_EQ(scene.score->coinsCollected, 1);
    float scoreAfter = scene.score->score;
    // A touch arriving after the magnet took it, and later frames, give nothing more.
    pickup.OnPickUp();
    for (int i = 0; i < 10; ++i) scene.Frame();
    EXPECT_EQ(scene.score->coinsCollected, 1);
    EXPECT_FLOAT_EQ(scene.score->score, scoreAfter);
}

}  // namespace
}  // namespace qv::testing
