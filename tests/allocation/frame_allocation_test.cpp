// A running game allocates nothing from the heap in a frame that lays,
// removes or starts up no chunk: every per-frame list keeps its storage.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "allocation_hook.h"
#include "app/autopilot.h"
#include "content/scenes/scenes.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "track/chunk_spawn_test.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

int ChunkChanges(const World& world) {
    const ChunkSpawnTest* generator = ChunkSpawnTest::instance(world).get();
    return generator ? generator->chunksLaid + generator->chunksRemoved : -1;
}

// The run scene as the autopilot plays it, with the flight recorder on when a window would have it.
struct AutopilotedRun {
    explicit AutopilotedRun(bool recording = false) {
        if (recording) world.flightRecorder().Enable();
        SetUpGame(world);
        world.LoadSceneNow(kGamePlayScene);
        autopilot.Attach(world, 1);
    }
    void Play(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            autopilot.Think();
            world.Frame(kFrame);
        }
    }
    World world{1};
    Autopilot autopilot;
};

// Seen from outside, so the compiler cannot leave the allocations out.
void* volatile escaped = nullptr;

TEST(AllocationHook, CountsWhatIsAllocatedWhileCounting) {
    test::StartCountingAllocations();
    auto one = std::make_unique<int>(1);
    escaped = one.get();
    std::vector<int> grown;
    for (int i = 0; i < 3; ++i) {
        grown.push_back(i);  // room for 1, 2, then 4: three allocations
        escaped = grown.data();
    }
    EXPECT_EQ(test::StopCountingAllocations(), 4u);
    auto uncounted = std::make_unique<int>(2);
    escaped = uncounted.get();
    EXPECT_EQ(test::StopCountingAllocations(), 4u);
}

// With the flight recorder on too, as a window runs it: its rings are taken once.
class FrameAllocations : public ::testing::TestWithParam<bool> {};

TEST_P(FrameAllocations, AfterWarmUpFramesWithoutAChunkChangeAllocateNothing) {
    AutopilotedRun run(GetParam());
    World& world = run.world;
    // Warm-up: the lists a frame uses grow to the sizes a run needs.
    run.Play(30 * 60);
    ASSERT_GT(ChunkChanges(world), 0) << "the run scene lays chunks";

    // A new chunk starts up in the frame after it was laid, so that frame
    // counts as a chunk change too, and so does any frame in which a chunk's
    // part builds objects of its own (a building, a pickup row, an effect).
    int counted = 0, allocatingFrames = 0, framesRun = 0;
    uint64_t allocations = 0;
    bool previousChanged = true;
    while (counted < 600 && framesRun < 20 * 600) {
        const int before = ChunkChanges(world);
        const uint64_t madeBefore = world.objectsMade();
        test::StartCountingAllocations();
        run.Play(1);
        const uint64_t made = test::StopCountingAllocations();
        ++framesRun;
        const bool changed = ChunkChanges(world) != before;
        if (!changed && !previousChanged && world.objectsMade() == madeBefore) {
            ++counted;
            allocations += made;
            if (made > 0) ++allocatingFrames;
        }
        previousChanged = changed;
    }
    ASSERT_EQ(counted, 600) << "a run has frames between chunk changes";
    const ChunkSpawnTest* generator = ChunkSpawnTest::instance(world).get();
    ASSERT_NE(generator, nullptr);
    EXPECT_GT(generator->chunksRemoved, 0) << "the runner ran on during the count";
    EXPECT_EQ(allocations, 0u) << allocatingFrames << " of 600 frames allocated";
    if (GetParam()) {
        EXPECT_GT(world.flightRecorder().frameCount(), 300) << "the recorder kept the run's frames";
    }
}

INSTANTIATE_TEST_SUITE_P(Recorder, FrameAllocations, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& param) { return param.param ? "Recording" : "Off"; });

class Touches : public Behaviour {
public:
    int count = 0;
    void OnTriggerEnter(Collider&) override { ++count; }
};

// The first step in which a body meets more triggers at once than ever before
// comes in the middle of a run (a pickup row inside a turn zone): the check's
// lists must not grow then.
TEST(TriggerAllocations, ABodyMeetingManyTriggersAtOnceForTheFirstTimeAllocatesNothing) {
#if defined(QV_SANITIZER_BUILD)
    GTEST_SKIP() << "the sanitizer's allocator allocates for itself";
#endif
    constexpr int kTriggers = 12;
    World world(1);
    GameObject& runner = world.CreateObject("Runner");
    runner.AddComponent<Rigidbody>();
    runner.AddComponent<SphereCollider>().radius = 1;
    Touches& touches = runner.AddComponent<Touches>();
    std::vector<GameObject*> triggers;
    for (int i = 0; i < kTriggers; ++i) {
        GameObject& trigger = world.CreateObject("Trigger");
        trigger.transform().SetPosition({100.0f + 10.0f * static_cast<float>(i), 0, 0});
        auto& sphere = trigger.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        sphere.radius = 1;
        triggers.push_back(&trigger);
    }
    world.Frame(kFrame);
    world.physics().DetectTriggers(world);  // nothing touches yet
    ASSERT_EQ(touches.count, 0);

    for (GameObject* trigger : triggers) trigger->transform().SetPosition({});
    test::StartCountingAllocations();
    world.physics().DetectTriggers(world);
    EXPECT_EQ(test::StopCountingAllocations(), 0u);
    EXPECT_EQ(touches.count, kTriggers);
}

// The objects and components of a removed chunk leave their storage to those
// of the chunks laid after it, and what every chunk would copy (template
// names to choose from) is shared. Without that a chunk laid and removed costs
// about 350 allocations; what is left are a few lists that outgrow the buffer
// they were handed and the odd part made while no kept storage is old enough.
TEST(ChunkAllocations, InASteadyRunAChunkLaidAndRemovedAllocatesAtMostTen) {
#if defined(QV_SANITIZER_BUILD)
    GTEST_SKIP() << "the sanitizer's allocator allocates for itself";
#endif
    AutopilotedRun run;
    run.Play(30 * 60);
    const ChunkSpawnTest* generator = ChunkSpawnTest::instance(run.world).get();
    ASSERT_NE(generator, nullptr);
    const int laidBefore = generator->chunksLaid, removedBefore = generator->chunksRemoved;

    test::StartCountingAllocations();
    run.Play(60 * 60);
    const uint64_t allocations = test::StopCountingAllocations();
    const int laid = generator->chunksLaid - laidBefore, removed = generator->chunksRemoved - removedBefore;
    ASSERT_GE(laid, 50) << "the runner ran on";
    EXPECT_GE(removed, laid - 2) << "the chunks laid were also removed";
    EXPECT_LE(allocations, 10u * static_cast<uint64_t>(laid)) << allocations << " allocations for " << laid << " chunks";
}

}  // namespace
}  // namespace qv
