// Obstacle pacing on a generated track: where the first obstacle stands, the
// spacing per city and above 3000 points, the boss slot, turns pushing the
// next obstacle back, and which group and placement an obstacle gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/hazards/hazards.h"
#include "tests/game/hazard_track_fixture.h"

namespace qv::testing {
namespace {

constexpr const char* kBoss = "BossRobot";

// Runs the scene until at least count obstacles have stood or the frames run out.
void RunUntilObstacles(HazardTrackScene& scene, size_t count, int maxFrames = 20000) {
    for (int i = 0; i < maxFrames && scene.ObstacleNumbers().size() < count; ++i) scene.Frame();
}

TEST(HazardPacing, FirstObstacleStandsOnThe13thTo20thNonTurningChunk) {
    std::set<int> seen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        HazardTrackScene scene(seed);
        scene.Build();
        RunUntilObstacles(scene, 1);
        auto numbers = scene.ObstacleNumbers();
        ASSERT_FALSE(numbers.empty()) << "seed " << seed;
        EXPECT_GE(numbers[0], 13) << "seed " << seed;
        EXPECT_LE(numbers[0], 20) << "seed " << seed;
        seen.insert(numbers[0]);
    }
    // The whole range occurs, not just one spacing.
    EXPECT_EQ(*seen.begin(), 13);
    EXPECT_EQ(*seen.rbegin(), 20);
}

// Every gap between obstacles placed under the same bounds is spacing + 1
// non-turning chunks, plus three for each turning chunk laid in between.
struct GapCheck {
    int minGap = 1000, maxGap = 0;
    int gapsWithTurns = 0;
};

GapCheck CheckGaps(const HazardTrackScene& scene, size_t fromObstacle, int lowSpacing, int highSpacing) {
    GapCheck check;
    auto numbers = scene.ObstacleNumbers();
    for (size_t i = fromObstacle + 1; i < numbers.size(); ++i) {
        size_t a = scene.LaidIndexOfStraight(numbers[i - 1]);
        size_t b = scene.LaidIndexOfStraight(numbers[i]);
        int turns = scene.TurnsBetween(a, b);
        int gap = numbers[i] - numbers[i - 1] - 3 * turns;
        EXPECT_GE(gap, lowSpacing + 1) << "obstacle " << i << " with " << turns << " turns between";
        EXPECT_LE(gap, highSpacing + 1) << "obstacle " << i << " with " << turns << " turns between";
        check.minGap = std::min(check.minGap, gap);
        check.maxGap = std::max(check.maxGap, gap);
        if (turns > 0) ++check.gapsWithTurns;
    }
    return check;
}

TEST(HazardPacing, SpacingNarrowsPerCityWithTheBossAtTheNextSlotAndTurnsAddThree) {
    HazardTrackScene scene(7);
    scene.Build();
    // Spacing drawn from [nextObMin, nextObMax - 1] after each city change.
    struct City {
        int low, high;
    };
    const City kCities[] = {{6, 9}, {5, 8}, {4, 7}, {3, 6}, {3, 5}, {3, 4}, {3, 3}, {3, 3}};
    int totalTurnGaps = 0;
    for (int city = 0; city < 8; ++city) {
        size_t before = scene.ObstacleNumbers().size();
        if (city > 0) {
            // A city change between obstacles: the very next obstacle is the boss.
            scene.world.input().PressKey("b");
            scene.Frame();
            scene.world.input().ReleaseKey("b");
            EXPECT_TRUE(scene.pacing->spawnBoss);
            RunUntilObstacles(scene, before + 1);
            auto numbers = scene.ObstacleNumbers();
            ASSERT_GT(numbers.size(), before);
            const auto& bossChunk = *scene.Straights()[static_cast<size_t>(numbers[before] - 1)];
            EXPECT_EQ(bossChunk.obstacle, kBoss) << "city " << city;
            // Across the road on the chunk's start, facing the runner.
            EXPECT_EQ(bossChunk.obstacleLocalPosition, Vec3{}) << "city " << city;
            EXPECT_NEAR(bossChunk.obstacleYaw, 180.0f, 0.01f) << "city " << city;
            EXPECT_FALSE(scene.pacing->spawnBoss);
            before = numbers.size() - 1;  // gaps from the boss on follow the new bounds
        }
        RunUntilObstacles(scene, before + 40);
        GapCheck check = CheckGaps(scene, before, kCities[city].low, kCities[city].high);
        EXPECT_EQ(check.minGap, kCities[city].low + 1) << "city " << city;
        EXPECT_EQ(check.maxGap, kCities[city].high + 1) << "city " << city;
        totalTurnGaps += check.gapsWithTurns;
        // Only the slot after a city change holds the boss.
        auto straights = scene.Straights();
        auto numbers = scene.ObstacleNumbers();
        for (size_t i = before + 1; i < numbers.size(); ++i)
            EXPECT_NE(straights[static_cast<size_t>(numbers[i] - 1)]->obstacle, kBoss);
    }
    EXPECT_GT(totalTurnGaps, 3) << "the run must have met turns between obstacles";
}

TEST(HazardPacing, AboveScore3000TheSpacingIsFiveOrSixWhateverTheCities) {
    for (float score : {3000.0f, 3000.5f}) {
        HazardTrackScene scene(11);
        scene.Build();
        for (int i = 0; i < 3; ++i) {  // three city changes: the city rule alone would give 3..6
            scene.world.input().PressKey("b");
            scene.Frame();
            scene.world.input().ReleaseKey("b");
            scene.Frame();
        }
        scene.score->score = score;
        size_t before = scene.ObstacleNumbers().size();
        RunUntilObstacles(scene, before + 2);  // the boss, then a spacing drawn under the new rule
        before = scene.ObstacleNumbers().size();
        RunUntilObstacles(scene, before + 40);
        GapCheck check = CheckGaps(scene, before, score > 3000 ? 5 : 3, 6);
        EXPECT_EQ(check.minGap, score > 3000 ? 6 : 4) << "score " << score;
        EXPECT_EQ(check.maxGap, 7) << "score " << score;
    }
}

TEST(HazardPacing, GroupByScoreAndPlacementByName) {
    auto names = [](int group) {
        std::set<std::string> out;
        for (const ObstacleEntry& e : HazardObstacleGroups()[static_cast<size_t>(group)]) out.insert(e.templateName);
        return out;
    };
    for (float score : {1000.0f, 1000.5f}) {
        HazardTrackScene scene(3);
        scene.Build();
        scene.score->score = score;
        RunUntilObstacles(scene, 60);
        std::set<std::string> allowed = names(score > 1000 ? 1 : 0);
        std::set<float> laneOffsets;
        for (const auto* chunk : scene.Straights()) {
            if (chunk->obstacle.empty()) continue;
            EXPECT_TRUE(allowed.count(chunk->obstacle)) << chunk->obstacle << " at score " << score;
            const bool wide = chunk->obstacle.find("_Wide") != std::string::npos;
            const bool bot = chunk->obstacle.find("LazerBot") != std::string::npos;
            if (wide) EXPECT_FLOAT_EQ(chunk->obstacleLocalPosition.x, 0) << chunk->obstacle;
            else laneOffsets.insert(chunk->obstacleLocalPosition.x);
            EXPECT_FLOAT_EQ(chunk->obstacleLocalPosition.y, 0.55f);
            EXPECT_FLOAT_EQ(chunk->obstacleLocalPosition.z, 0);
            EXPECT_NEAR(chunk->obstacleYaw, bot ? 90.0f : 180.0f, 0.01f) << chunk->obstacle;
        }
        EXPECT_EQ(laneOffsets, (std::set<float>{-2.5f, 2.5f}));
    }
}

}  // namespace
}  // namespace qv::testing
