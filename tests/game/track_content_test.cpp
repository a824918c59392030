// The chunk templates of every level set: end markers, turn zones and the
// buildings that close a junction, checked with the runner's own capsule
// where it runs, so a template that would trap or wrongly stop the runner fails.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/tags.h"
#include "content/track/chunk_templates.h"
#include "content/track/level_sets.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "track/broken_chunk.h"
#include "track/building_generator.h"
#include "track/chunk_info.h"
#include "track/chunk_obstacles.h"
#include "track/uv_scroll.h"

namespace qv::testing {
namespace {

constexpr float kRoadTop = 0.55f;

class ChunkTemplates : public ::testing::Test {
protected:
    void SetUp() override { RegisterChunkTemplates(world); }

    GameObject& Lay(const std::string& name) { return world.Create(name, {}, Quat::Identity()); }

    // Colliders with the tag that a runner capsule standing at a chunk-local point
    // touches; running unless a jump or slide capsule (height, centre height) is given.
    int Touching(const GameObject& chunk, const Vec3& feet, std::string_view tag, float height = 2,
                 float centre = 1) {
        GameObject& probe = world.CreateObject("Probe");
        probe.transform().SetPosition(chunk.transform().TransformPoint(feet));
        auto& capsule = probe.AddComponent<CapsuleCollider>();
        capsule.radius = 0.45f;
        capsule.height = height;
        capsule.center = {0, centre, 0};
        int touching = 0;
        for (const Collider* other : chunk.GetComponentsInChildren<Collider>())
            if (other->gameObject().CompareTag(tag) && Physics::Overlap(capsule, *other)) ++touching;
        world.Destroy(probe);
        return touching;
    }

    World world{1};
};

TEST_F(ChunkTemplates, EveryLevelHasItsStraightAndThreeTurningKinds) {
    const std::vector<ChunkPools> pools = LevelChunkPools();
    ASSERT_GE(pools.size(), 3u);
    for (const ChunkPools& level : pools) {
        EXPECT_GE(level.straightChunks.size(), 2u);
        ASSERT_EQ(level.turnChunks.size(), 3u);
        std::vector<std::string> zoneTags;
        for (const std::string& name : level.turnChunks) {
            const GameObject& chunk = Lay(name);
            for (std::string_view tag : {tag::kTurnZone, tag::kLTurn, tag::kRTurn})
                if (Touching(chunk, {-2.5f, kRoadTop, 5}, tag) && Touching(chunk, {2.5f, kRoadTop, 5}, tag))
                    zoneTags.emplace_back(tag);
        }
        EXPECT_EQ(zoneTags, (std::vector<std::string>{"TurnZone", "LTurn", "RTurn"}));
    }
}

TEST_F(ChunkTemplates, StraightChunksEndTenAheadAndCarryTheirDecorations) {
    for (int level = 0; level < static_cast<int>(LevelLooks().size()); ++level) {
        bool broken = false, buildings = false, scroll = false;
        for (int variant = 0; variant < kStraightVariants; ++variant) {
            SCOPED_TRACE(StraightTemplateName(level, variant));
            GameObject& chunk = Lay(StraightTemplateName(level, variant));
            const ChunkInfo* info = chunk.GetComponent<ChunkInfo>();
            ASSERT_NE(info, nullptr);
            EXPECT_FALSE(info->turningChunk);
            ASSERT_TRUE(info->chunkEnd);
            EXPECT_EQ(info->chunkEnd->transform().position(), (Vec3{0, 0, 10}));
            EXPECT_LT(Angle(info->chunkEnd->transform().rotation(), Quat::Identity()), 0.01f);
            EXPECT_TRUE(info->obstacles) << "no obstacle slot";
            // Nothing on a straight chunk may stop a runner in either lane.
            for (float lane : {-2.5f, 2.5f})
                for (float z : {1.0f, 5.0f, 9.0f}) EXPECT_EQ(Touching(chunk, {lane, kRoadTop, z}, tag::kBuilding), 0);
            broken |= chunk.GetComponent<BrokenChunk>() != nullptr;
            buildings |= !chunk.GetComponentsInChildren<BuildingGenerator>(true).empty();
            scroll |= chunk.GetComponent<UVScroll>() != nullptr && chunk.GetComponent<UVScroll>()->rend;
        }
        EXPECT_TRUE(broken && buildings && scroll) << "level " << level;
    }
}

struct TurnCase {
    const char* kind;
    bool leftOpen, rightOpen;
};

class TurningTemplates : public ChunkTemplates, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(TurningTemplates, CloseTheWayOnAndLeaveTheOpenExitsClear) {
    const TurnCase& c = GetParam();
    for (int level = 0; level < static_cast<int>(LevelLooks().size()); ++level) {
        SCOPED_TRACE(TurnTemplateName(level, c.kind));
        GameObject& chunk = Lay(TurnTemplateName(level, c.kind));
        const ChunkInfo& info = *chunk.GetComponent<ChunkInfo>();
        EXPECT_TRUE(info.turningChunk);
        EXPECT_FALSE(info.obstacles);
        ASSERT_TRUE(info.leftChunkEnd && info.rightChunkEnd);
        // Exits on the road's edges at the junction's middle, facing out.
        EXPECT_EQ(info.leftChunkEnd->transform().position(), (Vec3{-5, 0, 5}));
        EXPECT_EQ(info.rightChunkEnd->transform().position(), (Vec3{5, 0, 5}));
        EXPECT_NEAR(info.leftChunkEnd->transform().forward().x, -1, 1e-5f);
        EXPECT_NEAR(info.rightChunkEnd->transform().forward().x, 1, 1e-5f);
        // Junctions wait for the runner's choice; one-way turns are preset.
        const GameObject* expectedEnd = c.leftOpen && c.rightOpen ? nullptr
                                        : c.leftOpen              ? info.leftChunkEnd.get()
                                                                  : info.rightChunkEnd.get();
        EXPECT_EQ(info.chunkEnd.get(), expectedEnd);

        for (float lane : {-2.5f, 2.5f}) {
            // Free up to the middle, where the runner turns; a building straight on.
            EXPECT_EQ(Touching(chunk, {lane, kRoadTop, 5}, tag::kBuilding), 0);
            EXPECT_GE(Touching(chunk, {lane, kRoadTop, 10.5f}, tag::kBuilding), 1);
            // After a turn the runner runs along z = 5 -+ 2.5 out of the open side.
            for (float x : {-4.0f, -8.0f, 4.0f, 8.0f}) {
                const bool open = x < 0 ? c.leftOpen : c.rightOpen;
                if (open) {
                    EXPECT_EQ(Touching(chunk, {x, kRoadTop, 5 + lane}, tag::kBuilding), 0) << "exit at x " << x;
                }
            }
        }
    }
}

// Whatever the runner is doing as it runs into a junction, on the road or up on
// the hover, its capsule meets the turn zone: a zone it passes over leaves it
// no turn, only the building straight on.
TEST_P(TurningTemplates, TheTurnZoneMeetsTheRunnerInEveryMoveAndAtHoverHeight) {
    struct Pose {
        const char* what;
        float height, centre;  // the runner's capsule for this move
    };
    const Pose kPoses[] = {{"running", 2, 1}, {"sliding", 0.8f, 0.4f}, {"jumping", 2, 3}};
    const TurnCase& c = GetParam();
    const GameObject& chunk = Lay(TurnTemplateName(0, c.kind));
    const std::string tag = c.leftOpen && c.rightOpen ? "TurnZone" : c.leftOpen ? "LTurn" : "RTurn";
    for (float feet : {kRoadTop, PlayerMovement::kHoverHeight})
        for (const Pose& pose : kPoses)
            for (float lane : {-2.5f, 2.5f})
                EXPECT_EQ(Touching(chunk, {lane, feet, 2}, tag, pose.height, pose.centre), 1)
                    << pose.what << " with the feet at " << feet << " in lane " << lane;
}

INSTANTIATE_TEST_SUITE_P(Kinds, TurningTemplates,
                         ::testing::Values(TurnCase{"Both", true, true}, TurnCase{"Left", true, false},
                                           TurnCase{"Right", false, true}),
                         [](const auto& param) { return std::string(param.param.kind); });

}  // namespace
}  // namespace qv::testing
