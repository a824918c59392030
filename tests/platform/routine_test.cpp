// Timed calls and routines: waits in game time, stop on destruction and on
// deactivation, end-of-frame and condition waits.

#include <gtest/gtest.h>

#include "platform/world.h"

namespace qv {
namespace {

// Gives the tests something to watch: its routines leave their progress in steps and log, which
// are read between frames.
class Counter : public Behaviour {
public:
    int steps = 0;
    bool flag = false;
    std::vector<std::string> log;

    // Counts before it waits, so after n whole seconds steps is n + 1.
    Routine CountSeconds() {
        for (;;) {
            ++steps;
            co_await WaitSeconds{1.0f};
        }
    }
    // Counts into a total outside the object, which outlives it.
    Routine CountSecondsInto(int& total) {
        for (;;) {
            ++total;
            co_await WaitSeconds{1.0f};
        }
    }
    Routine WaitsForFlag() {
        log.push_back("waiting");
        // The condition reads flag through this, so it sees a value set from outside between
        // frames.
        co_await WaitUntil{[this] { return flag; }};
        log.push_back("flag");
        co_await NextFrame{};
        log.push_back("next frame");
        co_await EndOfFrame{};
        log.push_back("end of frame");
    }
};

// Turns seconds into a whole number of equal frames. Adding 0.5 rounds to the nearest count: 1.1 s
// at 60 frames a second is 66 frames even if the product lands just under 66.
void RunSeconds(World& world, double seconds, double fps = 60) {
    int frames = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < frames; ++i) world.Frame(1.0 / fps);
}

TEST(Routines, RunAtOnceToTheFirstWaitThenByGameTime) {
    World world;
    auto& counter = world.CreateObject("C").AddComponent<Counter>();
    counter.StartRoutine(counter.CountSeconds());
    EXPECT_EQ(counter.steps, 1) << "runs up to its first wait inside StartRoutine";
    // Counts fall at 0, 1 and 2 seconds, which makes 3; stopping at 2.5 keeps the check half a
    // second from the nearest one.
    RunSeconds(world, 2.5);
    EXPECT_EQ(counter.steps, 3);
    world.time().SetTimeScale(0);
    RunSeconds(world, 5);
    EXPECT_EQ(counter.steps, 3) << "time scale 0 stops waits";
}

TEST(Routines, StopWhenTheObjectIsDeactivatedOrDestroyed) {
    World world;
    auto& deactivated = world.CreateObject("D").AddComponent<Counter>();
    auto& destroyed = world.CreateObject("X").AddComponent<Counter>();
    // Kept outside the counter because the counter is gone by the time the number is checked.
    int destroyedSteps = 0;
    deactivated.StartRoutine(deactivated.CountSeconds());
    destroyed.StartRoutine(destroyed.CountSecondsInto(destroyedSteps));
    RunSeconds(world, 1.1);
    deactivated.gameObject().SetActive(false);
    deactivated.gameObject().SetActive(true);  // back on at once: the routine stays stopped
    // Taken before the destruction, so it can tell afterwards whether the object still exists.
    Ref<Counter> destroyedRef(destroyed);
    world.Destroy(destroyed.gameObject());
    RunSeconds(world, 3);
    EXPECT_FALSE(destroyedRef) << "the counter went with its object";
    EXPECT_EQ(destroyedSteps, 2) << "the destroyed object's routine never ran again";
    EXPECT_EQ(deactivated.steps, 2);
}

// The expected log fixes the order within a frame. The first frame finds flag false and just
// renders; in the second the condition passes before the render; in the third NextFrame resumes
// before the render and EndOfFrame after it.
TEST(Routines, ConditionNextFrameAndEndOfFrameWaits) {
    World world;
    auto& c = world.CreateObject("C").AddComponent<Counter>();
    world.SetRenderHook([&] { c.log.push_back("render"); });
    c.StartRoutine(c.WaitsForFlag());
    world.Frame(0.016);
    c.flag = true;
    world.Frame(0.016);
    world.Frame(0.016);
    EXPECT_EQ(c.log, (std::vector<std::string>{"waiting", "render", "flag", "render", "next frame", "render",
                                               "end of frame"}));
}

TEST(TimedCalls, FireAfterTheirDelayInGameTimeAndStopWithTheirObject) {
    World world;
    auto& a = world.CreateObject("A").AddComponent<Counter>();
    auto& b = world.CreateObject("B").AddComponent<Counter>();
    a.DefineOperation("Step", [&a] { ++a.steps; });
    a.Invoke("Step", 0.2f);
    b.Invoke([&b] { ++b.steps; }, 0.2f);
    // Nine frames, still short of the 0.2 s delay; the six run later bring the total to 0.25 s.
    RunSeconds(world, 0.15);
    EXPECT_EQ(a.steps, 0);
    world.Destroy(b.gameObject());
    RunSeconds(world, 0.1);
    EXPECT_EQ(a.steps, 1);
    // Dropping the call of a destroyed object is ordinary and leaves no message.
    EXPECT_TRUE(world.log().Entries().empty());
    // An unknown name is reported by Invoke itself: no frame runs before the log is checked.
    a.Invoke("Missing", 0);
    EXPECT_TRUE(world.log().Contains("No operation named Missing"));
}

TEST(Templates, BuildTheTreeAndRunCreationHandlersBeforeReturning) {
    World world;
    struct Probe : Behaviour {
        bool created = false, started = false;
        void OnCreate() override {
            created = true;
            // The builder adds Probe before it creates Child, so this passes when creation
            // handlers wait until the whole builder has run.
            EXPECT_NE(gameObject().Find("Child"), nullptr) << "the whole tree exists at creation";
        }
        void OnStart() override { started = true; }
    };
    Template t{"Thing", [](GameObject& root) {
                   root.AddComponent<Probe>();
                   root.world().CreateObject("Child", &root);
               }};
    GameObject& parent = world.CreateObject("Parent");
    GameObject& made = world.Create(t, {1, 2, 3}, Quat::Euler(0, 90, 0), &parent);
    auto* probe = made.GetComponent<Probe>();
    EXPECT_TRUE(probe->created);
    EXPECT_FALSE(probe->started) << "start-up waits for the frame";
    EXPECT_EQ(made.parent(), &parent);
    EXPECT_NEAR(made.transform().position().z, 3, 1e-5);
    world.Frame(0.016);
    EXPECT_TRUE(probe->started);
}

TEST(Scenes, LoadAtTheEndOfTheFrameKeepSurvivorsAndHoldAsyncActivation) {
    World world;
    int homeBuilds = 0, runBuilds = 0;
    // A scene's index is its place in this list, so loading 0 builds Home.
    world.SetBuildList({{"Home", [&](World& w) { ++homeBuilds; w.CreateObject("HomeThing"); }},
                        {"GamePlay", [&](World& w) { ++runBuilds; w.CreateObject("RunThing"); }}});
    world.LoadSceneNow(0);
    GameObject& keeper = world.CreateObject("Keeper");
    world.KeepAcrossLoads(keeper);
    Ref<GameObject> keeperRef(keeper);
    world.LoadScene("GamePlay");
    EXPECT_NE(world.FindByPath("HomeThing"), nullptr) << "not before the frame ends";
    world.Frame(0.016);
    EXPECT_EQ(world.activeScene().name(), "GamePlay");
    EXPECT_EQ(world.FindByPath("HomeThing"), nullptr);
    EXPECT_TRUE(keeperRef);

    auto load = world.LoadSceneAsync(0);
    // Set before a frame runs, so that the load cannot activate first.
    load->allowSceneActivation = false;
    RunSeconds(world, 2);
    EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "progress holds at 0.9 until activation is allowed";
    EXPECT_EQ(world.activeScene().name(), "GamePlay");
    load->allowSceneActivation = true;
    world.Frame(0.016);
    EXPECT_TRUE(load->isDone());
    EXPECT_EQ(world.activeScene().buildIndex(), 0);
    // Once from LoadSceneNow and once from the asynchronous load.
    EXPECT_EQ(homeBuilds, 2);

    world.LoadScene("Nowhere");
    EXPECT_TRUE(world.log().Contains("No scene named Nowhere"));
}

}  // namespace
}  // namespace qv
