// Trees of templates kept whole: a destroyed one waits with its parts and is laid again by the
// next creation of its shape, as a new tree in every way the game can see.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/state_hash.h"
#include "platform/world.h"

namespace qv {

namespace {

constexpr double kFrame = 1.0 / 60;

// Counts its handlers and keeps what the builder and its life set, so a tree laid again shows
// whether it starts from a new component's state.
class Counted : public Behaviour {
public:
    int builtValue = 0;      // set by the builder
    int changedInLife = 0;   // set while the tree is in play
    int creations = 0, starts = 0, destroys = 0;
    std::vector<std::string>* log = nullptr;
    void OnCreate() override { ++creations; }
    void OnStart() override { ++starts; }
    void OnDestroy() override {
        ++destroys;
        if (log) log->push_back(gameObject().name() + " destroyed");
    }
};

// Two templates of one shape (a chunk of two levels): a root with a counted behaviour, a
// trigger zone and a marker under a part.
void BuildChunk(World& world, GameObject& root, int value, float markerZ) {
    root.AddComponent<Counted>().builtValue = value;
    GameObject& zone = world.CreateObject("Zone", &root);
    zone.SetTag("TurnZone");
    zone.transform().SetLocalPosition({0, 1, 4});
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = {2, 2, 2};
    GameObject& end = world.CreateObject("End", &zone);
    end.transform().SetLocalPosition({0, 0, markerZ});
}

struct KeptTreeWorld : ::testing::Test {
    KeptTreeWorld() {
        world.templates().Add(Template{"ChunkA", [this](GameObject& root) { BuildChunk(world, root, 1, 9); }, "Chunk"});
        world.templates().Add(Template{"ChunkB", [this](GameObject& root) { BuildChunk(world, root, 2, 7); }, "Chunk"});
        world.templates().Add(Template{"Loose", [this](GameObject& root) { BuildChunk(world, root, 3, 5); }});
    }
    // Lays one, plays a frame, changes it as a run would, and destroys it.
    GameObject& LayAndRemove(const char* name) {
        GameObject& chunk = world.Create(name, {0, 0, 10}, Quat::Identity());
        world.Frame(kFrame);
        chunk.GetComponent<Counted>()->changedInLife = 7;
        chunk.transform().SetLocalPosition({5, 5, 5});
        chunk.Find("Zone")->SetActive(false);
        world.CreateObject("AddedInLife", chunk.Find("Zone"));
        world.Destroy(chunk);
        world.Frame(kFrame);
        return chunk;
    }
    World world;
};

TEST_F(KeptTreeWorld, ADestroyedTreeIsLaidAgainForItsShapeAsANewOne) {
    GameObject& first = LayAndRemove("ChunkA");
    EXPECT_EQ(world.waitingTrees(), 1u);
    EXPECT_TRUE(world.physics().colliders().empty()) << "a waiting tree's trigger is out of the registry";
    EXPECT_EQ(world.FindWithTag("TurnZone"), nullptr);

    // A fresh world building the same template at the same time gives the picture to compare with.
    World fresh;
    fresh.templates().Add(Template{"ChunkB", [&fresh](GameObject& root) { BuildChunk(fresh, root, 2, 7); }});
    fresh.Frame(kFrame);
    fresh.Frame(kFrame);
    fresh.Create("ChunkB", {0, 0, 20}, Quat::Identity());

    GameObject& again = world.Create("ChunkB", {0, 0, 20}, Quat::Identity());
    EXPECT_EQ(&again, &first) << "the waiting tree was laid again";
    EXPECT_EQ(world.waitingTrees(), 0u);
    EXPECT_EQ(again.name(), "ChunkB");
    EXPECT_FLOAT_EQ(again.transform().position().z, 20);
    const Counted& counted = *again.GetComponent<Counted>();
    EXPECT_EQ(counted.builtValue, 2) << "the builder of the template asked for ran";
    EXPECT_EQ(counted.changedInLife, 0) << "the component starts as a new one";
    EXPECT_EQ(counted.creations, 1);
    EXPECT_EQ(counted.destroys, 0);
    ASSERT_EQ(again.childCount(), 1u);
    GameObject& zone = again.child(0);
    EXPECT_TRUE(zone.activeSelf()) << "switched off in its life, on again as built";
    ASSERT_EQ(zone.childCount(), 1u) << "what was added in its life went with the old tree";
    EXPECT_FLOAT_EQ(zone.child(0).transform().localPosition().z, 7);
    EXPECT_EQ(world.FindWithTag("TurnZone"), &zone);
    EXPECT_EQ(world.physics().colliders().size(), 1u);
    EXPECT_EQ(HashWorldState(world), HashWorldState(fresh)) << "names, tags, flags and placement as built";

    world.Frame(kFrame);
    EXPECT_EQ(again.GetComponent<Counted>()->starts, 1) << "it starts up again";
}

TEST_F(KeptTreeWorld, HandlesToTheOldTreeReadEmptyAndItsHandlersRanAsForAnyDestroyedTree) {
    std::vector<std::string> log;
    GameObject& chunk = world.Create("ChunkA", {}, Quat::Identity());
    chunk.GetComponent<Counted>()->log = &log;
    const Ref<GameObject> root(chunk), zone(chunk.Find("Zone"));
    const Ref<Counted> counted(chunk.GetComponent<Counted>());
    const Ref<BoxCollider> box(chunk.Find("Zone")->GetComponent<BoxCollider>());
    world.Frame(kFrame);
    world.Destroy(chunk);
    world.Frame(kFrame);

    EXPECT_EQ(log, std::vector<std::string>{"ChunkA destroyed"});
    EXPECT_FALSE(root);
    EXPECT_FALSE(zone);
    EXPECT_FALSE(counted);
    EXPECT_FALSE(box);
    world.Create("ChunkA", {}, Quat::Identity());
    EXPECT_FALSE(root) << "laid again, it is another object for the old handles";
    EXPECT_FALSE(counted);
}

TEST_F(KeptTreeWorld, OnlyTemplatesOfItsShapeTakeAWaitingTree) {
    GameObject& chunk = world.Create("ChunkA", {}, Quat::Identity());
    world.Frame(kFrame);
    world.Destroy(chunk);
    world.Frame(kFrame);
    EXPECT_NE(&world.Create("Loose", {}, Quat::Identity()), &chunk) << "not kept whole: made new";
    EXPECT_EQ(world.waitingTrees(), 1u);

    GameObject& loose = world.Create("Loose", {}, Quat::Identity());
    world.Frame(kFrame);
    world.Destroy(loose);
    world.Frame(kFrame);
    EXPECT_EQ(world.waitingTrees(), 1u) << "a template not kept whole leaves no tree waiting";
    EXPECT_EQ(&world.Create("ChunkA", {}, Quat::Identity()), &chunk);
}

TEST_F(KeptTreeWorld, ATreeWithAPartDestroyedOrMovedAloneIsNotKept) {
    for (bool moved : {false, true}) {
        SCOPED_TRACE(moved ? "moved" : "destroyed");
        GameObject& chunk = world.Create("ChunkA", {}, Quat::Identity());
        world.Frame(kFrame);
        GameObject& zone = *chunk.Find("Zone");
        if (moved)
            zone.Find("End")->SetParent(nullptr);
        else
            world.Destroy(*zone.Find("End"));
        world.Frame(kFrame);
        world.Destroy(chunk);
        world.Frame(kFrame);
        EXPECT_EQ(world.waitingTrees(), 0u);
        GameObject& next = world.Create("ChunkA", {}, Quat::Identity());
        ASSERT_EQ(next.childCount(), 1u);
        EXPECT_EQ(next.child(0).childCount(), 1u) << "made whole again";
        world.Destroy(next);
        if (moved) world.Destroy(*world.FindByPath("End"));
        world.Frame(kFrame);
        world.Frame(kFrame);
        EXPECT_EQ(&world.Create("ChunkB", {}, Quat::Identity()), &next) << "a sound tree is kept again";
        world.Destroy(next);
        world.Frame(kFrame);
        world.Frame(kFrame);
        while (world.waitingTrees() > 0) world.Create("ChunkA", {}, Quat::Identity());
    }
}

}  // namespace
}  // namespace qv
