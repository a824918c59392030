// A chunk's start-up: the pickup row by score and chance, the air coins under
// hover whether the row shows or not, and a template obstacle removed even on
// a turning chunk, which gets nothing else.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common/play_score.h"
#include "common/template_names.h"
#include "content/hazards/hazards.h"
#include "pickups/pickup_handler.h"
#include "pickups/power_ups_handler.h"
#include "platform/world.h"
#include "track/chunk_info.h"
#include "track/chunk_obstacles.h"
#include "track/obstacle_handler.h"

namespace qv::testing {
namespace {

// The two templates differ only in the turningChunk flag, so any difference between their chunks
// comes from it.
constexpr const char* kStraight = "StartTestStraight";
constexpr const char* kTurning = "StartTestTurning";

// Holds a world with the run's handlers and both chunk templates. The raw pointers refer to
// components living in that world and are usable only as long as the scene exists.
class ChunkStartScene {
public:
    World world{5};
    ObstacleHandler* pacing = nullptr;
    PlayScore* score = nullptr;
    PowerUpsHandler* powerUps = nullptr;

    ChunkStartScene() {
        AddHazardTemplates(world);
        for (bool turning : {false, true}) {
            // The flag is captured by value because the builder runs later, when a chunk is
            // created, after this loop variable is gone.
            world.templates().Add({turning ? kTurning : kStraight, [turning](GameObject& root) {
                                       AddChunkHazardSlots(root);
                                       // An obstacle left in the template, as a designer may leave one.
                                       GameObject& preset = root.world().CreateObject("TemplateObstacle", &root);
                                       // Registering the preset as the current obstacle gives the
                                       // chunk's start-up something to remove. The slots must be
                                       // added first, since they bring the ChunkObstacles fetched
                                       // here.
                                       root.GetComponent<ChunkObstacles>()->currentObstacle = preset;
                                       root.AddComponent<ChunkInfo>().turningChunk = turning;
                                   }});
        }
        world.Create(Template{"Run",
                              [](GameObject& root) {
                                  root.AddComponent<ObstacleHandler>().bossRobot = template_name::kBossRobot;
                                  root.AddComponent<PickupHandler>();
                                  root.AddComponent<PlayScore>();
                                  root.AddComponent<PowerUpsHandler>();
                              }},
                     {}, Quat::Identity());
        pacing = ObstacleHandler::instance(world).get();
        score = world.FindComponent<PlayScore>();
        powerUps = world.FindComponent<PowerUpsHandler>();
        // One frame passes before a test changes the handlers' fields, so its settings come after
        // their first frame.
        Frame();
    }
    void Frame() { world.Frame(1.0 / 60.0); }
};

struct StartCase {
    const char* what;
    bool turning;
    float score;
    bool hover;
    bool rowsCanShow;  // about six chunks in ten show their row
    bool airCoins;     // every chunk gets a coin group in the air
};

// Creates sixty chunks per case in a fresh scene and counts obstacles, shown rows and air coin
// groups. Fixed outcomes must hold for every chunk, while the random row is only held to a range.
TEST(HazardChunkStart, PickupRowAirCoinsAndTheTemplateObstacleByChunkKind) {
    const StartCase kCases[] = {
        {"below 5 points no row shows", false, 4.9f, false, false, false},
        {"from 5 points about six in ten rows show", false, 5, false, true, false},
        {"under hover the air coins come with shown and hidden rows", false, 5, true, true, true},
        {"under hover the air coins come before 5 points too", false, 0, true, false, true},
        {"a turning chunk gets no obstacle, row or air coins", true, 5, true, false, false},
    };
    const std::set<std::string> coinGroups = [] {
        auto names = HazardCoinGroups();
        return std::set<std::string>(names.begin(), names.end());
    }();
    constexpr int kChunks = 60;
    for (const StartCase& c : kCases) {
        ChunkStartScene scene;
        scene.score->score = c.score;
        scene.powerUps->hoverTimer = c.hover ? 100.0f : -1.0f;  // no runner moves, so it holds
        // The timer takes effect through a frame. The check after it stops the test if hover is
        // not in the wanted state, as the counts would then mean nothing.
        scene.Frame();
        ASSERT_EQ(scene.powerUps->hoverActive, c.hover) << c.what;

        int rowsShown = 0, airCoins = 0, airCoinsOnHiddenRows = 0, obstacles = 0;
        for (int i = 0; i < kChunks; ++i) {
            // Every chunk's count-down is due, so each non-turning chunk gets an obstacle.
            scene.pacing->counter = scene.pacing->timeToNextObs;
            // Read after the counter is made due and before the chunk exists, so a turning chunk
            // that touched the pacing in its start-up would show as a difference.
            const int counterBefore = scene.pacing->counter;
            GameObject& chunk = scene.world.Create(c.turning ? kTurning : kStraight, {0, 0, 20.0f * i}, Quat::Identity());
            // The reference is taken before the frame that runs the start-up. It tests false once
            // its object is destroyed, which is how the removal is seen below.
            const Ref<GameObject> preset = chunk.Find("TemplateObstacle");
            ASSERT_TRUE(preset);
            scene.Frame();
            auto& placer = *chunk.GetComponent<ChunkObstacles>();
            EXPECT_FALSE(preset) << c.what << ": the template obstacle stays";
            // The preset is gone by now, so an obstacle found here is one placed by the start-up.
            if (placer.currentObstacle) ++obstacles;
            if (c.turning) {
                EXPECT_EQ(scene.pacing->counter, counterBefore) << c.what << ": a turn counts nothing";
            }

            int shown = 0;
            for (const auto& pickup : placer.pickUps) shown += pickup->activeSelf() ? 1 : 0;
            // A row shows whole or not at all; a partly active row is an error for turning chunks
            // too.
            EXPECT_TRUE(shown == 0 || shown == ChunkObstacles::kPickupsPerChunk) << c.what;
            if (!c.turning) {
                // The flag on the chunk must agree with what is visible. Turning chunks are left
                // out, so their flag is not tied to the row here.
                EXPECT_EQ(shown > 0, chunk.GetComponent<ChunkInfo>()->spawnPickups) << c.what;
            }
            rowsShown += shown > 0 ? 1 : 0;

            int groups = 0;
            for (const auto& child : chunk.children())
                if (coinGroups.count(child->name())) {
                    ++groups;
                    EXPECT_FLOAT_EQ(child->transform().localPosition().y, 3.55f) << c.what;
                    // The absolute value accepts either side, as the group may hang at x = -2.5 or
                    // x = 2.5.
                    EXPECT_FLOAT_EQ(std::abs(child->transform().localPosition().x), 2.5f) << c.what;
                }
            EXPECT_LE(groups, 1) << c.what;
            airCoins += groups;
            // Counts the chunks that prove the air coins do not depend on the row being shown.
            if (groups && !shown) ++airCoinsOnHiddenRows;
        }
        EXPECT_EQ(obstacles, c.turning ? 0 : kChunks) << c.what;
        EXPECT_EQ(airCoins, c.airCoins ? kChunks : 0) << c.what;
        if (c.rowsCanShow) {
            // With 60 chunks the bounds are 24 and 48, both excluded, so 25 to 47 shown rows pass.
            // Six in ten would be 36, which leaves room for chance on both sides.
            EXPECT_GT(rowsShown, kChunks * 4 / 10) << c.what;
            EXPECT_LT(rowsShown, kChunks * 8 / 10) << c.what;
            if (c.airCoins) {
                // Around four rows in ten stay hidden, so among 60 chunks some air coins must hang
                // over a hidden row.
                EXPECT_GT(airCoinsOnHiddenRows, 0) << c.what;
            }
        } else {
            EXPECT_EQ(rowsShown, 0) << c.what;
        }
    }
}

}  // namespace
}  // namespace qv::testing
