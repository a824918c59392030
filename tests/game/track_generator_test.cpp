// The track generator's chain: where the first turning chunk falls, the wait
// at a junction and the lay past the limit after a turn, and the removal rule.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "common/saved_keys.h"
#include "tests/game/track_fixture.h"

namespace qv::testing {
namespace {

TEST(TrackGenerator, StartsWithTenStraightChunksThenOnePerFrameUpToFifteen) {
    TrackScene scene;
    scene.Build();
    scene.Frame();  // start-up lays ten, then this frame's rule lays one more
    EXPECT_EQ(scene.track->chunksLaid, 11);
    for (int i = 0; i < 10; ++i) scene.Frame();
    EXPECT_EQ(scene.InPlay(), 15);
    EXPECT_EQ(scene.track->chunksLaid, 15);
    // Each chunk starts at the end marker of the one before it.
    for (int i = 0; i < scene.InPlay(); ++i)
        EXPECT_EQ(scene.track->activeChunkQueue[static_cast<size_t>(i)]->transform().position(),
                  (Vec3{0, 0, 10.0f * static_cast<float>(i)}));
}

// With ten chunks at start-up and 10 to 14 straight before the first turn,
// the first turning chunk is the 21st to 25th laid. After a turn the exit's
// straight and 25 to 39 more come before the next junction. Every value occurs.
TEST(TrackGenerator, TheFirstJunctionIsThe21stTo25thLaidAndTheNextOnes26To40StraightsApart) {
    std::set<int> firsts, spacings;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        TrackScene scene(seed);
        scene.Build();
        // Past a corner the removals lag; room enough keeps one chunk coming a frame.
        scene.track->maxChunks = 1000;
        int junctionAt = scene.RunToJunction();
        ASSERT_GT(junctionAt, 0) << "seed " << seed;
        firsts.insert(junctionAt);
        for (int turn = 0; turn < 2; ++turn) {
            ASSERT_TRUE(scene.track->TakeTurn(*scene.Newest().GetComponent<ChunkInfo>(), TurnSide::Left));
            const int next = scene.RunToJunction();
            ASSERT_GT(next, 0) << "seed " << seed << ", after turn " << turn + 1;
            spacings.insert(next - junctionAt - 1);
            junctionAt = next;
        }
    }
    EXPECT_EQ(firsts, (std::set<int>{21, 22, 23, 24, 25}));
    std::set<int> everySpacing;
    for (int straights = 26; straights <= 40; ++straights) everySpacing.insert(straights);
    EXPECT_EQ(spacings, everySpacing);
}

TEST(TrackGenerator, WaitsAtAJunctionWhileRemovalsGoOn) {
    TrackScene scene;
    scene.Build();
    ASSERT_GT(scene.RunToJunction(), 0);
    EXPECT_FALSE(scene.track->nextChunkSpawn);
    const int laid = scene.track->chunksLaid;
    const int inPlay = scene.InPlay();

    scene.runner->transform().SetPosition(scene.Newest().transform().position());
    for (int i = 0; i < 5; ++i) scene.Frame();
    EXPECT_EQ(scene.track->chunksLaid, laid);
    EXPECT_EQ(scene.InPlay(), inPlay - 5);
    EXPECT_TRUE(TrackScene::IsJunction(scene.Newest()));
}

// A turn on a junction whose exit nobody chose: the side taken picks it.
class TrackGeneratorTurn : public ::testing::TestWithParam<TurnSide> {};

TEST_P(TrackGeneratorTurn, GoesOnFromThatSidesExitAndGivesItBackAsTheLaneCentre) {
    TrackScene scene;
    scene.Build();
    ASSERT_GT(scene.RunToJunction(), 0);
    ChunkInfo& junction = *scene.Newest().GetComponent<ChunkInfo>();
    const GameObject& exit = *(GetParam() == TurnSide::Left ? junction.leftChunkEnd : junction.rightChunkEnd);

    const std::optional<TurnTaken> taken = scene.track->TakeTurn(junction, GetParam());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->laneCenter, exit.transform().position());
    EXPECT_EQ(scene.track->zeroPoint, taken->laneCenter);
    EXPECT_EQ(junction.chunkEnd.get(), &exit);
    EXPECT_EQ(scene.track->turnsSeen, 1);
    EXPECT_FALSE(TrackScene::IsJunction(scene.Newest()));
    EXPECT_EQ(scene.Newest().transform().position(), exit.transform().position());
}

INSTANTIATE_TEST_SUITE_P(Sides, TrackGeneratorTurn, ::testing::Values(TurnSide::Left, TurnSide::Right),
                         [](const ::testing::TestParamInfo<TurnSide>& side) {
                             return std::string(side.param == TurnSide::Left ? "Left" : "Right");
                         });

TEST(TrackGenerator, TurnedLaysPastTheLimitAndTheChainGoesOnFromTheExit) {
    TrackScene scene;
    scene.Build();
    ASSERT_GT(scene.RunToJunction(), 0);
    scene.track->maxChunks = scene.InPlay();  // the queue is at its limit
    const int limit = scene.track->maxChunks;

    // The runner picks the left exit, as it does when it turns.
    ChunkInfo& junction = *scene.Newest().GetComponent<ChunkInfo>();
    junction.chunkEnd = junction.leftChunkEnd;
    scene.track->Turned(junction);
    EXPECT_EQ(scene.InPlay(), limit + 1);
    EXPECT_FALSE(TrackScene::IsJunction(scene.Newest()));
    const Transform& exit = junction.leftChunkEnd->transform();
    EXPECT_EQ(scene.Newest().transform().position(), exit.position());
    EXPECT_LT(Angle(scene.Newest().transform().rotation(), exit.rotation()), 0.1f);

    // Over the limit nothing more is laid until removals make room; then the chain heads -x.
    scene.Frame();
    EXPECT_EQ(scene.InPlay(), limit + 1);
    scene.runner->transform().SetPosition(exit.position());
    const int laid = scene.track->chunksLaid;
    for (int i = 0; i < 5 && scene.track->chunksLaid == laid; ++i) scene.Frame();
    ASSERT_EQ(scene.track->chunksLaid, laid + 1);
    const Vec3 next = scene.Newest().transform().position();
    EXPECT_NEAR(next.x, exit.position().x - 10, 1e-3f);
    EXPECT_NEAR(next.z, exit.position().z, 1e-3f);
    EXPECT_LE(scene.track->maxChunksInPlay, limit + 1);
}

TEST(TrackGenerator, RemovesTheOldestChunkOnlyBeyondFiftyUnitsOnePerFrame) {
    TrackScene scene;
    scene.Build(/*withCities=*/true);
    for (int i = 0; i < 6; ++i) scene.Frame();
    ASSERT_EQ(scene.InPlay(), 15);
    const float citiesBefore = scene.cities->distanceToNextCity;
    scene.world.store().SetInt(key::kStatDistanceRun, 7);

    // The oldest chunk starts at the origin: exactly 50 units away it stays.
    scene.runner->transform().SetPosition({0, 0, 50});
    scene.Frame();
    EXPECT_EQ(scene.track->chunksRemoved, 0);
    EXPECT_EQ(scene.Oldest().transform().position(), Vec3{});

    // Far beyond several chunks at once, still only one goes per frame, oldest first.
    scene.runner->transform().SetPosition({0, 0, 50.01f + 30});
    scene.Frame();
    EXPECT_EQ(scene.track->chunksRemoved, 1);
    EXPECT_EQ(scene.Oldest().transform().position(), (Vec3{0, 0, 10}));
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(scene.track->chunksRemoved, 3);
    EXPECT_EQ(scene.world.store().GetInt(key::kStatDistanceRun), 10);
    EXPECT_FLOAT_EQ(scene.cities->distanceToNextCity, citiesBefore - 3);
    // The chunk at z = 30 starts 50.01 away: it goes too, and the next one (40) stays.
    scene.Frame();
    scene.Frame();
    EXPECT_EQ(scene.track->chunksRemoved, 4);
    EXPECT_EQ(scene.Oldest().transform().position(), (Vec3{0, 0, 40}));
}

// The per-frame rule builds a chunk switched off; chunks come to life one at a time, in the
// order they were laid, in frames that build nothing and run no chunk's start-up, so building,
// switching on and starting up fall in frames of their own. Near the runner a chunk comes to
// life at once.
TEST(TrackGenerator, ChunksLaidByTheRuleComeToLifeInOrderOneInAFrameOfItsOwn) {
    TrackScene scene;
    scene.Build();
    for (int i = 0; i < 5; ++i) scene.Frame();  // the ten at start-up, then one built a frame
    ASSERT_EQ(scene.track->chunksLaid, 15);
    std::vector<Ref<GameObject>> laidByTheRule;
    for (int i = 10; i < 15; ++i) laidByTheRule.emplace_back(scene.track->activeChunkQueue[static_cast<size_t>(i)].get());
    for (const Ref<GameObject>& chunk : laidByTheRule) EXPECT_FALSE(chunk->activeSelf()) << "built switched off";

    int on = 0, lastSwitchOnFrame = -10;
    for (int frame = 0; frame < 12 && on < 5; ++frame) {
        scene.Frame();
        int nowOn = 0;
        for (const Ref<GameObject>& chunk : laidByTheRule) nowOn += chunk->activeSelf() ? 1 : 0;
        ASSERT_LE(nowOn - on, 1) << "one a frame";
        for (int i = 0; i < nowOn; ++i) EXPECT_TRUE(laidByTheRule[static_cast<size_t>(i)]->activeSelf()) << "in order";
        if (nowOn > on) {
            EXPECT_GE(frame - lastSwitchOnFrame, 2) << "the frame after a switch-on is its start-up's";
            lastSwitchOnFrame = frame;
        }
        on = nowOn;
    }
    EXPECT_EQ(on, 5);
}

TEST(TrackGenerator, AChunkLaidNearTheRunnerComesToLifeAtOnce) {
    for (float runnerZ : {0.0f, 55.0f}) {
        SCOPED_TRACE(runnerZ);
        TrackScene scene;
        scene.Build();
        scene.runner->transform().SetPosition({0, 0, runnerZ});
        scene.Frame();  // start-up lays ten whole, then the rule lays the eleventh at z = 100
        ASSERT_EQ(scene.track->chunksLaid, 11);
        EXPECT_EQ(scene.Newest().activeSelf(), runnerZ > 0) << "45 units ahead: on at once; 100: it waits";
    }
}

// What a chunk's creation handlers draw belongs to the chunk: laid whole or
// switched on frames later (which the runner's distance, so the frame rate, decides), the same.
class CreationDraw : public Behaviour {
public:
    float drawn = -1;
    void OnCreate() override { drawn = world().random().Value01(); }
};

TEST(TrackGenerator, AChunksCreationDrawsAreTheSameLaidWholeOrSwitchedOnLater) {
    auto drawnByEleventh = [](bool runnerNear) {
        TrackScene scene;
        scene.Build();
        scene.world.templates().Add(Template{"Drawing", [&scene](GameObject& root) {
                                                 auto& info = root.AddComponent<ChunkInfo>();
                                                 GameObject& end = scene.world.CreateObject("End", &root);
                                                 end.transform().SetLocalPosition({0, 0, 10});
                                                 info.chunkEnd = end;
                                                 root.AddComponent<CreationDraw>();
                                             }});
        scene.track->levelSets = {ChunkPools{{"Drawing"}, {TrackScene::kJunction}}};
        if (runnerNear) scene.runner->transform().SetPosition({0, 0, 90});
        // Far ahead the eleventh waits until the rule has built the fifteenth.
        for (int i = 0; i < 7; ++i) scene.Frame();
        // Removals may have gone on in front of it: found by its number.
        for (const Ref<GameObject>& chunk : scene.track->activeChunkQueue)
            if (chunk->GetComponent<ChunkInfo>()->pieceNumber == 10) return chunk->GetComponent<CreationDraw>()->drawn;
        ADD_FAILURE() << "the eleventh chunk is not in play";
        return -1.0f;
    };
    const float later = drawnByEleventh(false);
    EXPECT_GE(later, 0.0f);
    EXPECT_EQ(drawnByEleventh(true), later);
}

}  // namespace
}  // namespace qv::testing
