// The object pool and the pooled chunk spawner on test templates: the pool's
// rotation and its warning, the spawner's laying, heading, deletion and world
// shift rules, the turn variants, and pickups handed out by a pool.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "common/tags.h"
#include "common/template_names.h"
#include "common/pooled_object.h"
#include "content/hazards/hazards.h"
#include "pickups/pick_up.h"
#include "common/play_score.h"
#include "track/chunk_obstacles.h"
#include "track/pooled_chunk.h"
#include "platform/world.h"
#include "track/chunk_info.h"
#include "track/chunk_spawner.h"
#include "track/object_pooler.h"
#include "track/turn_chunk.h"

namespace qv {
namespace {

// The two-second wait after a turn is counted in these steps, so 30 frames are half a second.
constexpr double kFrame = 1.0 / 60.0;

// Counts its hand-outs, the way a pooled object hears of them.
class CountsSpawns : public Behaviour, public IPooledObject {
public:
    int spawns = 0;
    bool activeWhenSpawned = false;
    void OnObjectSpawn() override {
        ++spawns;
        activeWhenSpawned = gameObject().activeInHierarchy();
    }
};

// The position and yaw, in degrees, are local to the chunk, so the marker's world place follows
// from wherever the chunk is laid later. The chunk is its parent and carries it along in every
// move.
GameObject& AddEnd(World& world, GameObject& chunk, const std::string& name, const Vec3& at, float yaw) {
    GameObject& end = world.CreateObject(name, &chunk);
    end.transform().SetLocalPosition(at);
    end.transform().SetLocalRotation(Quat::Euler(0, yaw, 0));
    return end;
}

// A straight chunk 9 long whose end marker has this name and turn.
void AddStraightTemplate(World& world, const std::string& name, const std::string& endName = "End",
                         float endYaw = 0) {
    // The template keeps its lambda and runs it after this function has returned, so the world
    // goes in as a pointer and the strings as copies. Capturing the parameters by reference would
    // leave them dangling.
    World* w = &world;
    world.templates().Add(Template{name, [w, endName, endYaw](GameObject& root) {
                                       root.AddComponent<ChunkInfo>().chunkEnd =
                                           AddEnd(*w, root, endName, {0, 0, 9}, endYaw);
                                   }});
}

// The pool and the spawner with the runner stand-in and a camera rig.
struct SpawnerScene {
    // The world owns every object. The pointers below are plain views into it, null until Build
    // has run and valid only as long as this member lives.
    World world;
    GameObject* runner = nullptr;
    GameObject* rig = nullptr;
    ObjectPooler* pooler = nullptr;
    ChunkSpawner* spawner = nullptr;

    // Tests that count random turns build one scene per seed. The others keep the default seed.
    explicit SpawnerScene(uint64_t seed = 1) : world(seed) {}

    // straight / turn: template names of the two pools (empty turn: the straight
    // template serves both; kNoTurnPool: no "TurnChunk" pool).
    static inline const std::string kNoTurnPool = "-";
    // The templates named here must be registered before this call, since the pool fills itself
    // from them while it is being created. The laying is checked only after a first Frame().
    void Build(const std::string& straight, std::string turn, int poolSize = 40) {
        if (turn.empty()) turn = straight;
        runner = &world.CreateObject("Runner");
        runner->SetTag("Player");
        rig = &world.CreateObject("CameraRig");
        // The camera hangs under the rig, and the shift tests expect the rig itself to move, so
        // the pair has to stay parent and child.
        world.CreateObject("Camera", rig).SetTag("MainCamera");
        std::vector<ObjectPooler::Pool> pools{{ChunkSpawner::kStraightTag, straight, poolSize}};
        // Leaving the pool out altogether, rather than giving it size zero, is what makes its tag
        // unknown to the pooler.
        if (turn != kNoTurnPool) pools.push_back({ChunkSpawner::kTurnTag, turn, poolSize});
        // The pooler is created before the spawner, so the pools are filled by the time the
        // spawner first asks for a chunk. The lambda takes its own copy of the list.
        GameObject& pool = world.Create(Template{"Pooler", [pools](GameObject& root) {
                                                     root.AddComponent<ObjectPooler>().pools = pools;
                                                 }},
                                        {}, Quat::Identity());
        pooler = pool.GetComponent<ObjectPooler>();
        GameObject& track = world.Create(
            Template{"Spawner", [](GameObject& root) { root.AddComponent<ChunkSpawner>(); }}, {}, Quat::Identity());
        spawner = track.GetComponent<ChunkSpawner>();
    }
    void Frame() { world.Frame(kFrame); }
    // Counts queue entries, not distinct chunks: with a small pool the same chunk can stand in the
    // queue twice.
    int Queued() const { return static_cast<int>(spawner->activeChunkQueue.size()); }
};

// Pool

TEST(ObjectPooler, HandsOutInRotationAndTellsEachObjectEveryTime) {
    World world;
    world.templates().Add(Template{"Item", [](GameObject& root) { root.AddComponent<CountsSpawns>(); }});
    GameObject& holder = world.Create(Template{"Pooler", [](GameObject& root) {
                                                   root.AddComponent<ObjectPooler>().pools = {{"Item", "Item", 3}};
                                               }},
                                      {}, Quat::Identity());
    ObjectPooler& pooler = *holder.GetComponent<ObjectPooler>();
    ASSERT_EQ(ObjectPooler::instance(world).get(), &pooler);
    // No frame has run yet, so this also shows that the pool is filled during creation and not in
    // a later start-up step.
    ASSERT_EQ(pooler.poolDictionary.at("Item").size(), 3u);
    for (const Ref<GameObject>& object : pooler.poolDictionary.at("Item")) {
        EXPECT_FALSE(object->activeSelf()) << "made inactive, before any hand-out";
        EXPECT_EQ(object->parent(), nullptr);
    }
    GameObject& parent = world.CreateObject("Parent");
    // The parent stands away from the origin so that world and local places differ. An object
    // meant for world x = 0 has to end up at local x = -100, and treating the argument as local
    // would put it at x = 100.
    parent.transform().SetPosition({100, 0, 0});

    std::vector<GameObject*> handedOut;
    // Five hand-outs from a pool of three run through objects 0, 1, 2, 0, 1. Objects 0 and 1 are
    // still active when they are given out again, so the pool does not wait for an object to be
    // released.
    for (int i = 0; i < 5; ++i) {
        const Vec3 at{static_cast<float>(i), 1, 2};
        const Quat turn = Quat::Euler(0, 90, 0);
        GameObject* object = pooler.SpawnFromPool("Item", at, turn, &parent);
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(object->activeSelf());
        EXPECT_EQ(object->parent(), &parent);
        EXPECT_NEAR(object->transform().position().x, at.x, 1e-4f) << "world placement kept under the parent";
        EXPECT_NEAR(Angle(object->transform().rotation(), turn), 0, 0.01f);
        EXPECT_TRUE(object->GetComponent<CountsSpawns>()->activeWhenSpawned);
        handedOut.push_back(object);
    }
    EXPECT_EQ(handedOut[3], handedOut[0]);
    EXPECT_EQ(handedOut[4], handedOut[1]);
    EXPECT_NE(handedOut[0], handedOut[1]);
    EXPECT_NE(handedOut[1], handedOut[2]);
    EXPECT_NE(handedOut[0], handedOut[2]);
    // The second trip through the rotation reached only the first two objects, hence counts of 2,
    // 2 and 1. An object that is already active still has to be told of its new hand-out.
    EXPECT_EQ(handedOut[0]->GetComponent<CountsSpawns>()->spawns, 2);
    EXPECT_EQ(handedOut[1]->GetComponent<CountsSpawns>()->spawns, 2);
    EXPECT_EQ(handedOut[2]->GetComponent<CountsSpawns>()->spawns, 1);
}

TEST(ObjectPooler, UnknownTagWarnsAndHandsOutNothing) {
    World world;
    // A template without a build function gives a bare object, which is enough here because only
    // the tag lookup is tested.
    world.templates().Add(Template{"Item", nullptr});
    GameObject& holder = world.Create(Template{"Pooler", [](GameObject& root) {
                                                   root.AddComponent<ObjectPooler>().pools = {{"Item", "Item", 1}};
                                               }},
                                      {}, Quat::Identity());
    EXPECT_EQ(holder.GetComponent<ObjectPooler>()->SpawnFromPool("Coin", {}, Quat::Identity(), nullptr), nullptr);
    // Stops the test on an empty log, where back() in the next lines would be undefined.
    ASSERT_FALSE(world.log().Entries().empty());
    EXPECT_EQ(world.log().Entries().back().level, LogLevel::Warning);
    EXPECT_EQ(world.log().Entries().back().text, "Pool with tag Coin doesn't exist.");
}

TEST(ObjectPooler, PickupsHandedOutLayThemselvesOut) {
    World world;
    AddHazardTemplates(world);
    GameObject& holder = world.Create(Template{"Pooler", [](GameObject& root) {
                                                   root.AddComponent<ObjectPooler>().pools = {
                                                       {std::string(tag::kPickUp), std::string(template_name::kPickUp), 2}};
                                               }},
                                      {}, Quat::Identity());
    // The literal has to equal tag::kPickUp, under which the pool was registered. Otherwise the
    // lookup fails and the pointer is null. No frame runs after this call, so the layout seen
    // below was made during the hand-out itself.
    GameObject* pickup = holder.GetComponent<ObjectPooler>()->SpawnFromPool("PickUp", {0, 1, 5}, Quat::Identity(),
                                                                            nullptr);
    ASSERT_NE(pickup, nullptr);
    const PickUp& item = *pickup->GetComponent<PickUp>();
    int shown = 0;
    // An entry without a model counts as not shown instead of being dereferenced.
    for (const PickUp::Item& each : item.items) shown += each.model && each.model->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1) << "one item shown, chosen at the hand-out";
    EXPECT_EQ(item.selfPosition.get(), pickup);
}

// A straight chunk that comes round again lays its pickup row anew, collected pickups included.
TEST(PooledChunk, LaysThePickupRowAgainAtEveryLaterHandOut) {
    World world;
    AddHazardTemplates(world);
    world.templates().Add(Template{"Street", [](GameObject& root) {
                                       root.AddComponent<ChunkInfo>();
                                       AddChunkHazardSlots(root);
                                       root.AddComponent<PooledChunk>();
                                   }});
    world.Create(Template{"Score", [](GameObject& root) { root.AddComponent<PlayScore>().score = 100; }}, {},
                 Quat::Identity());
    GameObject& holder = world.Create(Template{"Pooler", [](GameObject& root) {
                                                   // With a pool of one, each hand-out returns the same
                                                   // chunk. That keeps the references to it and to its
                                                   // row valid through the whole loop.
                                                   root.AddComponent<ObjectPooler>().pools = {{"S", "Street", 1}};
                                               }},
                                      {}, Quat::Identity());
    ObjectPooler& pooler = *holder.GetComponent<ObjectPooler>();
    world.Frame(kFrame);  // the score registers
    GameObject& chunk = *pooler.SpawnFromPool("S", {}, Quat::Identity(), nullptr);
    world.Frame(kFrame);  // the chunk's own start-up lays the first row
    const ChunkObstacles& row = *chunk.GetComponent<ChunkObstacles>();
    // The row must be complete before the loop starts, because the checks below compare the active
    // pickups with exactly four.
    ASSERT_EQ(row.pickUps.size(), 4u);

    int shown = 0, hidden = 0;
    for (int i = 0; i < 40; ++i) {
        // Everything is hidden first, so a pickup found active afterwards can only have been
        // switched on by the hand-out that follows.
        for (const Ref<GameObject>& pickup : row.pickUps) pickup->SetActive(false);  // all collected
        pooler.SpawnFromPool("S", {}, Quat::Identity(), nullptr);
        int active = 0;
        for (const Ref<GameObject>& pickup : row.pickUps) active += pickup->activeSelf() ? 1 : 0;
        // The row is laid as a whole or not at all, and the chunk's spawnPickups flag has to agree
        // with what is visible. One to three active pickups would mean that collected ones were
        // left out of the new row.
        EXPECT_TRUE(active == 0 || active == 4) << active;
        EXPECT_EQ(active == 4, chunk.GetComponent<ChunkInfo>()->spawnPickups);
        (active == 4 ? shown : hidden) += 1;
    }
    // The two counters add up to 40. The bounds are loose because the choice is random; they only
    // show that both outcomes keep coming up on later hand-outs.
    EXPECT_GT(shown, 10);
    EXPECT_GT(hidden, 5);
}

// Turning chunk

TEST(TurnChunk, ShowsOneVariantAndForgetsTheLastExitAtEveryHandOut) {
    World world;
    World* w = &world;
    world.templates().Add(Template{"Turn", [w](GameObject& root) {
                                       auto& info = root.AddComponent<ChunkInfo>();
                                       // The template sets an exit on the left but no chunkEnd,
                                       // the way a turning chunk looks before the runner has
                                       // chosen a side.
                                       info.turningChunk = true;
                                       info.leftChunkEnd = AddEnd(*w, root, "Exit_LEFT", {-5, 0, 5}, -90);
                                       auto& turns = root.AddComponent<TurnChunk>();
                                       for (const char* name : {"A", "B", "C"})
                                           turns.turns.emplace_back(w->CreateObject(name, &root));
                                   }});
    GameObject& holder = world.Create(Template{"Pooler", [](GameObject& root) {
                                                   root.AddComponent<ObjectPooler>().pools = {{"Turn", "Turn", 1}};
                                               }},
                                      {}, Quat::Identity());
    ObjectPooler& pooler = *holder.GetComponent<ObjectPooler>();
    // Gathered over all hand-outs. The pool holds one chunk, so the same object has to change its
    // variant from trip to trip.
    bool seen[3] = {false, false, false};
    for (int i = 0; i < 30; ++i) {
        GameObject* chunk = pooler.SpawnFromPool("Turn", {}, Quat::Identity(), nullptr);
        ASSERT_NE(chunk, nullptr);
        ChunkInfo& info = *chunk->GetComponent<ChunkInfo>();
        // On the first pass this holds by itself, since the template never sets chunkEnd. From the
        // second pass on it depends on the hand-out clearing what the end of the loop body stored.
        EXPECT_FALSE(info.chunkEnd) << "the exit chosen on the last trip is gone";
        int active = 0;
        const auto& turns = chunk->GetComponent<TurnChunk>()->turns;
        for (size_t v = 0; v < turns.size(); ++v)
            if (turns[v]->activeSelf()) ++active, seen[v] = true;
        // Exactly one: the variant of the previous trip must be switched off as well as the new
        // one switched on.
        EXPECT_EQ(active, 1);
        info.chunkEnd = info.leftChunkEnd;  // the runner turns left on it
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// Spawner: laying

TEST(ChunkSpawner, LaysMaxChunksAtStartUpTheFirstThreeStraightThenTurnsOneInTen) {
    // 150 seeds with 12 chunks each after the three straight ones make up the 1800 draws judged at
    // the end.
    int turns = 0, later = 0;
    for (uint64_t seed = 1; seed <= 150; ++seed) {
        SpawnerScene scene(seed);
        // Both templates have the same shape, so the chain runs straight on whichever is drawn.
        // Only the object's name, taken from the template, tells the pools apart below.
        AddStraightTemplate(scene.world, "S");
        AddStraightTemplate(scene.world, "T");  // a turning chunk whose exit runs straight on
        scene.Build("S", "T");
        scene.Frame();
        ASSERT_EQ(scene.Queued(), 15);
        for (int i = 0; i < 15; ++i) {
            const bool turn = scene.spawner->activeChunkQueue[static_cast<size_t>(i)]->name() == "T";
            if (i < 3) {
                EXPECT_FALSE(turn) << "seed " << seed << ", chunk " << i;
            } else {
                ++later;
                turns += turn ? 1 : 0;
            }
        }
    }
    // 1800 draws at 0.1: 180 expected, more than five standard deviations either side excluded.
    EXPECT_GT(turns, 115) << turns << " of " << later;
    // The standard deviation is the square root of 1800 × 0.1 × 0.9, about 12.7, so the bounds lie
    // 65 away on either side, a little over five of them.
    EXPECT_LT(turns, 245) << turns << " of " << later;
}

TEST(ChunkSpawner, StartUpPlacesTheChainFromTheOriginAndLaysAsTheRunnerGoes) {
    SpawnerScene scene;
    AddStraightTemplate(scene.world, "S");
    scene.Build("S", "");
    scene.Frame();
    ASSERT_EQ(ChunkSpawner::instance(scene.world).get(), scene.spawner);
    // The counter starts at -15 and grows by 9 per chunk, which gives 120 after fifteen. It runs
    // 15 behind the real end of the chain, which is at 135.
    EXPECT_FLOAT_EQ(scene.spawner->spawnZ, -15 + 15 * 9);
    for (int i = 0; i < 15; ++i) {
        const GameObject& chunk = *scene.spawner->activeChunkQueue[static_cast<size_t>(i)];
        // Each chunk starts at the end marker of the one before: 0, 9, 18 and so on up to 126.
        EXPECT_NEAR(chunk.transform().position().z, 9.0f * static_cast<float>(i), 1e-3f);
        EXPECT_EQ(chunk.parent(), &scene.spawner->gameObject());
    }
    // 120 - 135 + 50 = 35: the next chunk comes once the runner is past 35 units.
    scene.runner->transform().SetPosition({0, 0, 35});
    // Standing exactly on the limit lays nothing; the comparison is strict.
    scene.Frame();
    EXPECT_EQ(scene.Queued(), 15);
    scene.runner->transform().SetPosition({0, 0, 35.5f});
    scene.Frame();
    EXPECT_EQ(scene.Queued(), 16);
    // The chunk just laid raised spawnZ to 129, so the limit is now 129 - 135 + 50 = 44 and a
    // runner at 35.5 has to go on before another one comes.
    scene.Frame();
    EXPECT_EQ(scene.Queued(), 16) << "then one for every further 9 units";
}

// Heading: only a marker turned relative to its chunk turns the chain, and its name says which way.
TEST(ChunkSpawner, EndMarkerTurnsTheHeadingOnlyWhenTurnedAndNamed) {
    struct Case {
        const char* endName;
        float endYaw;
        int perChunk;  // heading change from one chunk to the next
    };
    const Case cases[] = {
        {"End_LEFT", 0, 0},    // named but not turned
        {"End_RIGHT", 0, 0},
        {"End_LEFT", -90, -90},
        {"End_RIGHT", 90, 90},
        {"End", 90, 0},        // turned but not named
    };
    for (const Case& c : cases) {
        SpawnerScene scene;
        AddStraightTemplate(scene.world, "S", c.endName, c.endYaw);
        scene.Build("S", "");
        scene.Frame();
        SCOPED_TRACE(std::string(c.endName) + " at " + std::to_string(c.endYaw));
        // Fifteen chunks have fourteen joints, and each joint adds its turn. The sum is not
        // wrapped to a full circle: with -90 per chunk it reaches -1260.
        EXPECT_EQ(scene.spawner->chunkOrientation, 14 * c.perChunk);
        const Quat second = scene.spawner->activeChunkQueue[1]->transform().rotation();
        // Compares the angle between the rotations, so it does not matter how a quaternion
        // represents the same heading.
        EXPECT_NEAR(Angle(second, Quat::Euler(0, static_cast<float>(c.perChunk), 0)), 0, 0.01f);
    }
}

TEST(ChunkSpawner, ChunkWithoutEndStopsTheChainWithALogLine) {
    SpawnerScene scene;
    // The first chunk needs no predecessor and is laid. The second one looks for the first one's
    // chunkEnd, which is never set here, so the queue stays at one.
    scene.world.templates().Add(Template{"Dead", [](GameObject& root) { root.AddComponent<ChunkInfo>(); }});
    scene.Build("Dead", "");
    scene.Frame();
    EXPECT_EQ(scene.Queued(), 1);
    EXPECT_TRUE(scene.world.log().Contains("last active chunk has no EndPoint"));
}

// Spawner: deletion

// Lays straight chunks until the queue holds target; the runner stays at the start, so frames lay none.
void GrowQueue(SpawnerScene& scene, int target) {
    while (scene.Queued() < target) scene.spawner->SpawnChunk(true);
}

TEST(ChunkSpawner, NoDeletionForTwoSecondsAfterATurnAndOnlyAboveTwentyFive) {
    SpawnerScene scene;
    AddStraightTemplate(scene.world, "S");
    // Sixty is more than this test ever queues, so no chunk is handed out twice and the counts
    // below are counts of distinct chunks.
    scene.Build("S", "", 60);
    scene.Frame();
    // One below the limit of 25, so that the single chunk laid by the turn brings the queue
    // exactly to it.
    GrowQueue(scene, 24);
    ASSERT_EQ(scene.Queued(), 24);
    EXPECT_EQ(scene.spawner->chunksDeleted, 0);

    // The runner stands at the newest chunk's end; the turn continues from there.
    GameObject& exit = *scene.spawner->activeChunkQueue.back()->GetComponent<ChunkInfo>()->chunkEnd;
    scene.runner->transform().SetPosition(exit.transform().position());
    // The flag means left, which turns the heading by -90. The call also lays the first chunk of
    // the new straight itself, hence 25 queued before any frame has run.
    scene.spawner->Turned(exit, true);
    EXPECT_EQ(scene.spawner->chunkOrientation, -90);
    EXPECT_FLOAT_EQ(scene.spawner->spawnZ, 0);
    const int afterTurn = scene.Queued();
    EXPECT_EQ(afterTurn, 25);
    // The runner stays at the start of the new straight (the turn moved it to the origin).
    scene.runner->transform().SetPosition(scene.spawner->zeroPoint);

    // At 60 frames a second the loop ends after about 117 frames, just short of two seconds. The
    // 30 frames after it then carry the time to roughly 2.45 seconds, past the wait.
    double elapsed = 0;
    while (elapsed < 1.95) {
        scene.Frame();
        elapsed += kFrame;
        EXPECT_EQ(scene.spawner->chunksDeleted, 0) << "at " << elapsed << " s after the turn";
    }
    EXPECT_GT(scene.Queued(), 25 + 5) << "the new straight was laid meanwhile";
    for (int i = 0; i < 30; ++i) scene.Frame();
    EXPECT_GT(scene.spawner->chunksDeleted, 0);
    // More than 30 chunks were queued, so at least six had to go, and deletion has to stop at 25
    // and not below it.
    EXPECT_EQ(scene.Queued(), 25);
    const int deleted = scene.spawner->chunksDeleted;
    for (int i = 0; i < 30; ++i) scene.Frame();
    EXPECT_EQ(scene.spawner->chunksDeleted, deleted) << "no deletion at 25";
}

TEST(ChunkSpawner, DeletedChunkIsDeactivatedUnlessThePoolHandedItOutAgain) {
    SpawnerScene scene;
    AddStraightTemplate(scene.world, "S");
    // Thirty entries from twenty chunks make the rotation start over: entries 20 to 29 are the
    // same objects as entries 0 to 9.
    scene.Build("S", "", 20);  // fewer than the queue holds: chunks stand in it twice
    scene.Frame();
    GrowQueue(scene, 30);
    ASSERT_GE(scene.Queued(), 26);
    Ref<GameObject> oldest = scene.spawner->activeChunkQueue.front();
    bool again = false;
    for (size_t i = 1; i < scene.spawner->activeChunkQueue.size(); ++i)
        again = again || scene.spawner->activeChunkQueue[i] == oldest;
    ASSERT_TRUE(again);
    // Called directly, this removes the front entry whatever the time since the last turn or the
    // queue length. Switching the chunk off here would leave a hole further along the track, where
    // its second entry stands.
    scene.spawner->DeleteChunk();
    EXPECT_TRUE(oldest->activeSelf()) << "its later use goes on";
    // A chunk that stands in the queue twice moves once in a world shift.
    const auto& queue = scene.spawner->activeChunkQueue;
    // After the deletion the front is what used to be entry 1, which also has a later entry. The
    // assertion makes sure of that before the shift is judged.
    Ref<GameObject> twice = queue.front();
    ASSERT_NE(std::find(queue.begin() + 1, queue.end(), twice), queue.end());
    const Vec3 before = twice->transform().position();
    scene.runner->transform().SetPosition({0, 0, 100.5f});
    // Called without a frame, so no laying or deletion changes the queue meanwhile. Shifting once
    // per entry would move this chunk by 200 instead of 100.
    scene.spawner->FloatPointFix();
    EXPECT_NEAR(Distance(twice->transform().position(), before - Vec3{0, 0, 100}), 0, 1e-3f);

    SpawnerScene roomy;
    AddStraightTemplate(roomy.world, "S");
    roomy.Build("S", "", 60);
    roomy.Frame();
    // The Ref is taken beforehand because the queue's own entry disappears with the deletion.
    Ref<GameObject> first = roomy.spawner->activeChunkQueue.front();
    roomy.spawner->DeleteChunk();
    EXPECT_FALSE(first->activeSelf());
    // Fifteen less one: the limit of 25 belongs to the per-frame rule and does not hold back a
    // direct call.
    EXPECT_EQ(roomy.Queued(), 14);
}

// Spawner: world shift

TEST(ChunkSpawner, WorldShiftMovesQueuedChunksRigAndRunnerByOneHundredAgainstTheRunnersForward) {
    SpawnerScene scene;
    AddStraightTemplate(scene.world, "S", "End_RIGHT", 90);  // the chain runs along +x after the first chunk
    scene.Build("S", "", 60);
    // Belongs neither to the queue nor to the rig nor to the runner, so the shift must leave it
    // where it is.
    GameObject& bystander = scene.world.CreateObject("Bystander");
    bystander.transform().SetPosition({40, 0, 3});
    scene.Frame();

    // A child of a queued chunk is carried by its parent. It has to move by 100 once, and would
    // move twice if the shift also handled it on its own.
    GameObject& onChunk = scene.world.CreateObject("OnChunk", scene.spawner->activeChunkQueue[2].get());
    std::vector<Vec3> before;
    for (const Ref<GameObject>& chunk : scene.spawner->activeChunkQueue) before.push_back(chunk->transform().position());
    const Vec3 onChunkBefore = onChunk.transform().position();
    scene.rig->transform().SetPosition({95, 4, -7});
    // Facing +x makes the runner's forward (1, 0, 0), so the expected shift is (-100, 0, 0) and
    // not one along z.
    scene.runner->transform().SetRotation(Quat::Euler(0, 90, 0));
    scene.runner->transform().SetPosition({100.5f, 0, 0});
    const float spawnZ = scene.spawner->spawnZ;
    const int queued = scene.Queued();
    // Cleared so that the line looked for below can only come from the frame with the shift.
    scene.world.log().Clear();

    scene.Frame();
    ASSERT_EQ(scene.spawner->worldShifts, 1);
    EXPECT_TRUE(scene.world.log().Contains("fix"));
    const Vec3 shift{-100, 0, 0};
    // Runs over the chunks recorded before the frame. New ones join at the back, so index i still
    // means the same chunk, and one laid in this frame is left out.
    for (size_t i = 0; i < before.size(); ++i) {
        const Vec3 now = scene.spawner->activeChunkQueue[i]->transform().position();
        EXPECT_NEAR(Distance(now, before[i] + shift), 0, 1e-3f) << "chunk " << i;
    }
    EXPECT_NEAR(Distance(onChunk.transform().position(), onChunkBefore + shift), 0, 1e-3f);
    EXPECT_NEAR(Distance(scene.rig->transform().position(), Vec3{-5, 4, -7}), 0, 1e-3f);
    EXPECT_NEAR(Distance(scene.runner->transform().position(), Vec3{0.5f, 0, 0}), 0, 1e-3f);
    EXPECT_EQ(bystander.transform().position(), (Vec3{40, 0, 3}));
    EXPECT_EQ(scene.spawner->zeroPoint, Vec3::Zero()) << "zeroPoint stays";
    // The laying rule may have laid the frame's chunk before the shift lowered spawnZ.
    const float laid = static_cast<float>(scene.Queued() - queued) * 9;
    // For example, 120 before the frame with one chunk laid in it gives 120 + 9 - 100 = 29.
    EXPECT_FLOAT_EQ(scene.spawner->spawnZ, spawnZ + laid - 100);
}

TEST(ChunkSpawner, TurnedContinuesFromTheExitAndBringsItToTheOrigin) {
    SpawnerScene scene;
    AddStraightTemplate(scene.world, "S");
    scene.Build("S", "", 60);
    scene.Frame();
    GameObject& newest = *scene.spawner->activeChunkQueue.back();
    GameObject& exit = AddEnd(scene.world, newest, "Exit_RIGHT", {5, 0, 5}, 90);
    // Copied before the turn, because the marker itself moves with the world. The newest chunk
    // stands at z = 126, so the exit is at (5, 0, 131).
    const Vec3 exitAt = exit.transform().position();
    scene.runner->transform().SetPosition(exitAt + Vec3{-5, 0.5f, 0});
    scene.rig->transform().SetPosition(exitAt + Vec3{-5, 4, -8});
    const Vec3 newestBefore = newest.transform().position();

    // False means right, so the heading goes up by 90. Subtracting the exit's old place puts the
    // newest chunk at (-5, 0, -5), while runner and rig keep their offsets from the exit.
    scene.spawner->Turned(exit, false);
    EXPECT_EQ(scene.spawner->chunkOrientation, 90);
    EXPECT_EQ(scene.spawner->turnsTaken, 1);
    EXPECT_NEAR(Length(exit.transform().position()), 0, 1e-3f);
    EXPECT_NEAR(Length(scene.spawner->zeroPoint), 0, 1e-3f);
    // Everything moved together by the exit's old place.
    EXPECT_NEAR(Distance(newest.transform().position(), newestBefore - exitAt), 0, 1e-3f);
    EXPECT_NEAR(Distance(scene.runner->transform().position(), Vec3{-5, 0.5f, 0}), 0, 1e-3f);
    EXPECT_NEAR(Distance(scene.rig->transform().position(), Vec3{-5, 4, -8}), 0, 1e-3f);
    // The turn lays one chunk at once, starting on the exit and already facing the new way.
    const GameObject& laid = *scene.spawner->activeChunkQueue.back();
    EXPECT_NEAR(Length(laid.transform().position()), 0, 1e-3f);
    EXPECT_NEAR(Angle(laid.transform().rotation(), Quat::Euler(0, 90, 0)), 0, 0.01f);
}

// Makes the newest chunk a junction: an exit on each side and none chosen.
ChunkInfo& MakeNewestAJunction(SpawnerScene& scene) {
    // Works on a chunk already laid, so it has to run after the frame that fills the queue. A
    // chunk laid afterwards would no longer follow from here.
    GameObject& newest = *scene.spawner->activeChunkQueue.back();
    ChunkInfo& junction = *newest.GetComponent<ChunkInfo>();
    junction.leftChunkEnd = AddEnd(scene.world, newest, "Exit_LEFT", {-5, 0, 5}, -90);
    junction.rightChunkEnd = AddEnd(scene.world, newest, "Exit_RIGHT", {5, 0, 5}, 90);
    // The straight template had set this to its own end. Emptied, it shows whether TakeTurn chose
    // an exit, and stays empty when the turn is refused.
    junction.chunkEnd.reset();
    return junction;
}

// Carries only the side. Each case builds its own scene in the test body, so nothing passes from
// the left case to the right one.
class ChunkSpawnerTurn : public ::testing::TestWithParam<TurnSide> {};

TEST_P(ChunkSpawnerTurn, GoesOnFromThatSidesExitAndGivesItsPlaceAfterTheMoveAsTheLaneCentre) {
    SpawnerScene scene;
    AddStraightTemplate(scene.world, "S");
    scene.Build("S", "", 60);
    scene.Frame();
    ChunkInfo& junction = MakeNewestAJunction(scene);
    const bool left = GetParam() == TurnSide::Left;
    const GameObject& exit = *(left ? junction.leftChunkEnd : junction.rightChunkEnd);

    const std::optional<TurnTaken> taken = scene.spawner->TakeTurn(junction, GetParam());
    ASSERT_TRUE(taken);
    // The chosen exit is stored as the junction's chunkEnd, which is where the chain goes on from.
    EXPECT_EQ(junction.chunkEnd.get(), &exit);
    EXPECT_EQ(scene.spawner->chunkOrientation, left ? -90 : 90);
    EXPECT_EQ(scene.spawner->turnsTaken, 1);
    // The turn moved the world so that the exit is at the origin; the lane centre is where it is now.
    EXPECT_NEAR(Distance(taken->laneCenter, exit.transform().position()), 0, 1e-4f);
    // Before the turn the exit was 5 to the side at z = 131. A lane centre read before the world
    // moved would still hold that place.
    EXPECT_NEAR(Length(taken->laneCenter), 0, 1e-3f);
    EXPECT_NEAR(Distance(scene.spawner->activeChunkQueue.back()->transform().position(), taken->laneCenter), 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sides, ChunkSpawnerTurn, ::testing::Values(TurnSide::Left, TurnSide::Right),
                         [](const ::testing::TestParamInfo<TurnSide>& side) {
                             // GoogleTest appends this to the test name, so the cases end in Left
                             // and Right instead of 0 and 1. It allows only letters, digits and
                             // underscores there.
                             return std::string(side.param == TurnSide::Left ? "Left" : "Right");
                         });

TEST(ChunkSpawner, ATurnTowardAMissingExitLeavesTheTrackAlone) {
    SpawnerScene scene;
    AddStraightTemplate(scene.world, "S");
    scene.Build("S", "", 60);
    scene.Frame();
    ChunkInfo& junction = MakeNewestAJunction(scene);
    // The left exit stays in place, so the refusal below is about the side that was asked for and
    // not about a chunk without any exits.
    junction.rightChunkEnd.reset();
    const int queued = scene.Queued();
    const Vec3 junctionAt = junction.transform().position();

    // An empty optional reports the refusal. The checks after it show that it comes before
    // anything is changed: heading, turn count, queue and world place are all as they were.
    EXPECT_FALSE(scene.spawner->TakeTurn(junction, TurnSide::Right));
    EXPECT_FALSE(junction.chunkEnd);
    EXPECT_EQ(scene.spawner->turnsTaken, 0);
    EXPECT_EQ(scene.spawner->chunkOrientation, 0);
    EXPECT_EQ(scene.Queued(), queued);
    EXPECT_EQ(junction.transform().position(), junctionAt) << "no world move";
}

TEST(ChunkSpawner, TheFirstThreeChunksAfterATurnAreStraight) {
    int turnsRightAfter = 0, turnsLater = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        SpawnerScene scene(seed);
        AddStraightTemplate(scene.world, "S");
        AddStraightTemplate(scene.world, "T");
        scene.Build("S", "T", 60);
        scene.Frame();
        GameObject& exit = *scene.spawner->activeChunkQueue.back()->GetComponent<ChunkInfo>()->chunkEnd;
        scene.spawner->Turned(exit, true);
        // The turn has just laid its first chunk at the back, so this is its index. It stays valid
        // through the twelve frames below, which take 0.2 seconds and so fall within the two
        // seconds without deletion.
        const size_t first = scene.spawner->activeChunkQueue.size() - 1;
        scene.runner->transform().SetPosition(scene.spawner->zeroPoint);
        for (int i = 0; i < 12; ++i) scene.Frame();
        const auto& queue = scene.spawner->activeChunkQueue;
        ASSERT_GE(queue.size(), first + 8);
        // Eight chunks per seed: three that must be straight and five that may turn.
        for (size_t i = first; i < first + 8; ++i) {
            const bool turn = queue[i]->name() == "T";
            (i < first + 3 ? turnsRightAfter : turnsLater) += turn ? 1 : 0;
        }
    }
    EXPECT_EQ(turnsRightAfter, 0);
    // 60 seeds with five free chunks each give 300 draws, about 30 turns at one in ten. Without
    // this check the test would also pass if turning chunks never came at all.
    EXPECT_GT(turnsLater, 0);
}

TEST(ChunkSpawner, MissingPoolWarnsAndLaysNothing) {
    SpawnerScene scene;
    AddStraightTemplate(scene.world, "S");
    scene.Build("S", SpawnerScene::kNoTurnPool);
    // This start-up may already ask for a turning chunk and log the same warning. The log is
    // cleared afterwards, so a warning found in the loop belongs to the call just made.
    scene.Frame();
    scene.world.log().Clear();
    // A tenth of the calls ask for a turning chunk; the call that does lays nothing.
    bool warned = false;
    // At one in ten, 200 calls without a single request for a turning chunk have a chance of about
    // 0.9 to the 200th power, less than one in a billion.
    for (int i = 0; i < 200 && !warned; ++i) {
        const int queued = scene.Queued();
        const float spawnZ = scene.spawner->spawnZ;
        // False leaves the choice to the random draw, while GrowQueue passes true to force a
        // straight chunk. Calls that draw a straight one do lay it, so queue and spawnZ are noted
        // afresh before each call.
        scene.spawner->SpawnChunk(false);
        warned = scene.world.log().Contains("Pool with tag TurnChunk doesn't exist.");
        if (warned) {
            EXPECT_EQ(scene.Queued(), queued);
            EXPECT_EQ(scene.spawner->spawnZ, spawnZ);
        }
    }
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace qv
