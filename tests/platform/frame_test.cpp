// The frame loop: handler order, start-up timing, deferred destruction,
// handles, fixed steps and time scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/animator_component.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace qv {
namespace {

using Calls = std::vector<std::string>;

// Notes each handler call as "label:what" in a list that several recorders can share, so one
// comparison checks the order of calls across objects.
class Recorder : public Behaviour {
public:
    Calls* calls = nullptr;
    std::string label;
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnFrame() override { Note("frame"); }
    void OnAfterFrame() override { Note("after"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Note(const std::string& what) {
        // The list may not be set yet: on an object made directly in the world, creation and
        // enabling run inside AddComponent, before AddRecorder hands over the list. Those two
        // calls then go unrecorded.
        if (calls) calls->push_back(label + ":" + what);
    }
};

// Within a scene build or a template the creation handlers wait until the builder is done, so the
// list set here is in place and "create" and "enable" are noted. On an object made directly in the
// world they have already run and are missing from the list.
Recorder& AddRecorder(GameObject& o, Calls& calls, const std::string& label) {
    auto& r = o.AddComponent<Recorder>();
    r.calls = &calls;
    r.label = label;
    return r;
}

TEST(Frame, SceneObjectsAreCreatedThenStartedThenRunEachFrame) {
    Calls calls;  // outlives the world, whose end runs handlers
    World world;
    world.SetBuildList({{"Test", [&](World& w) {
                             GameObject& a = w.CreateObject("A");
                             AddRecorder(a, calls, "a");
                             GameObject& b = w.CreateObject("B", &a);
                             AddRecorder(b, calls, "b");
                         }}});
    world.LoadSceneNow(0);
    // Creation handlers run when the scene is built, none before the tree is complete.
    EXPECT_EQ(calls, (Calls{"a:create", "a:enable", "b:create", "b:enable"}));
    // Clearing between steps makes each comparison cover just the calls of the step before it.
    calls.clear();
    world.Frame(0.016);
    // A phase goes through all objects before the next begins: both starts, then both frame calls,
    // then both after calls, with the parent ahead of its child.
    EXPECT_EQ(calls, (Calls{"a:start", "b:start", "a:frame", "b:frame", "a:after", "b:after"}));
    calls.clear();
    world.Frame(0.016);
    // Start-up isn't repeated in the second frame.
    EXPECT_EQ(calls, (Calls{"a:frame", "b:frame", "a:after", "b:after"}));
}

class Spawner : public Behaviour {
public:
    Calls* calls = nullptr;
    bool spawned = false;
    void OnFrame() override {
        // Without this check every frame would add another object and the second frame's list
        // would not match.
        if (spawned) return;
        spawned = true;
        // A local copy of the pointer lets the builder capture the list itself rather than this
        // behaviour.
        Calls* sink = calls;
        Template spawnedTemplate{"Spawned", [sink](GameObject& root) {
                             auto& r = root.AddComponent<Recorder>();
                             r.calls = sink;
                             r.label = "s";
                         }};
        world().Create(spawnedTemplate, {}, Quat::Identity());
        // Written once Create has returned, so its place in the list shows that creation and
        // enabling ran inside that call.
        calls->push_back("spawned");
    }
};

TEST(Frame, ObjectCreatedDuringAFrameStartsBeforeItsFirstFrameCallNotInsideTheCreatingCall) {
    Calls calls;  // outlives the world, whose end runs handlers
    World world;
    world.CreateObject("Spawner").AddComponent<Spawner>().calls = &calls;
    world.Frame(0.016);
    // The new object gets neither a frame call nor an after call here, although the after phase
    // comes later in this same frame.
    EXPECT_EQ(calls, (Calls{"s:create", "s:enable", "spawned"}))
        << "created in a per-frame handler: creation at once, no start-up and no per-frame call this frame";
    calls.clear();
    world.Frame(0.016);
    EXPECT_EQ(calls, (Calls{"s:start", "s:frame", "s:after"}));
}

TEST(Frame, DestructionIsDeferredToTheEndOfTheFrameAndTakesChildren) {
    Calls calls;  // outlives the world, whose end runs handlers
    World world;
    GameObject& parent = world.CreateObject("Parent");
    GameObject& child = world.CreateObject("Child", &parent);
    AddRecorder(parent, calls, "p");
    AddRecorder(child, calls, "c");
    world.Frame(0.016);
    // The plain references above dangle once the frame that ends the objects has run; from then on
    // only these handles may be asked.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> recorderRef(child.GetComponent<Recorder>());
    calls.clear();
    world.Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    // Only the parent was passed to Destroy, yet the mark reaches the child at once.
    EXPECT_TRUE(child.destroyed());
    world.Frame(0.016);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef) << "a handle to a component of a destroyed object reads empty";
    EXPECT_EQ(recorderRef.get(), nullptr);
    // Marked objects finish the frame; their handlers end it, children first.
    EXPECT_EQ(calls, (Calls{"p:frame", "c:frame", "p:after", "c:after", "c:disable", "p:disable", "c:destroy",
                            "p:destroy"}));
    EXPECT_EQ(world.FindByPath("Parent"), nullptr);
}

// A deep tree ends with one disable call for each behaviour that was on (none
// for a switched-off branch), then the destroy calls, deepest first.
TEST(Frame, ADestroyedTreeDisablesEachActiveBehaviourOnceThenDestroysDeepestFirst) {
    Calls calls;
    World world;
    GameObject& root = world.CreateObject("Root");
    GameObject& middle = world.CreateObject("Middle", &root);
    GameObject& leaf = world.CreateObject("Leaf", &middle);
    GameObject& off = world.CreateObject("Off", &root);
    AddRecorder(root, calls, "r");
    AddRecorder(middle, calls, "m");
    AddRecorder(leaf, calls, "l");
    AddRecorder(off, calls, "o");
    // This runs the branch's disable handler now, before the list is cleared, so the ending below
    // holds no "o:disable". Its destroy call still comes.
    off.SetActive(false);
    world.Frame(0.016);
    calls.clear();
    world.Destroy(root);
    world.Frame(0.016);
    // Cuts away the frame and after calls that marked objects still get. If "l:disable" never
    // came, the ending would be empty and the comparison would fail.
    const Calls ending(std::find(calls.begin(), calls.end(), "l:disable"), calls.end());
    // All disable calls come before the first destroy call. A branch is finished before its next
    // sibling, hence leaf, middle, off, then root.
    EXPECT_EQ(ending, (Calls{"l:disable", "m:disable", "r:disable", "l:destroy", "m:destroy", "o:destroy",
                             "r:destroy"}));
}

// Turns a behaviour of its child off and on again as it is disabled itself.
class Toggler : public Recorder {
public:
    // Must be set before this behaviour is disabled, as the handler uses it without a check.
    Behaviour* other = nullptr;
    void OnDisable() override {
        // Noting its own call first puts "r:disable" ahead of whatever the toggling causes.
        Recorder::OnDisable();
        // In the test the child has already been disabled when its parent's turn comes, so
        // switching it off adds no call to the list. Switching it on again gives the "c:enable"
        // that the destruction then has to undo.
        other->SetEnabled(false);
        other->SetEnabled(true);
    }
};

// A behaviour enabled again by a disable handler while its tree is destroyed is
// disabled once more before its destroy call, so no phase list keeps it.
TEST(Frame, ABehaviourEnabledAgainDuringItsTreesDestructionIsDisabledBeforeItGoes) {
    Calls calls;
    World world;
    GameObject& root = world.CreateObject("Root");
    GameObject& child = world.CreateObject("Child", &root);
    Recorder& inner = AddRecorder(child, calls, "c");
    Toggler& toggler = root.AddComponent<Toggler>();
    toggler.calls = &calls;
    toggler.label = "r";
    toggler.other = &inner;
    world.Frame(0.016);
    world.Destroy(root);
    calls.clear();
    world.Frame(0.016);
    const Calls ending(std::find(calls.begin(), calls.end(), "c:disable"), calls.end());
    // The second "c:disable" answers the enabling done by the root's handler, so enable and
    // disable calls stay paired before the destroy calls start.
    EXPECT_EQ(ending, (Calls{"c:disable", "r:disable", "c:enable", "c:disable", "c:destroy", "r:destroy"}));
    calls.clear();
    world.Frame(0.016);
    // An extra frame shows that no handler of the destroyed tree is called any more.
    EXPECT_TRUE(calls.empty());
}

// A tree built switched off has run no creation handler; switching it on runs
// them at once, and its start-ups come in the next frame as for any new object.
TEST(Frame, ATreeBuiltSwitchedOffComesToLifeWhenSwitchedOn) {
    Calls calls;
    World world;
    // The builder makes the child through the world but under the template's root, so the child
    // belongs to the switched-off tree and its handlers wait as well.
    world.templates().Add(Template{"Tree", [&](GameObject& root) {
                                       AddRecorder(root, calls, "r");
                                       AddRecorder(world.CreateObject("Child", &root), calls, "c");
                                   }});
    GameObject& tree = world.CreateSwitchedOff("Tree", {1, 2, 3}, Quat::Identity());
    EXPECT_FALSE(tree.activeSelf());
    EXPECT_EQ(tree.name(), "Tree");
    // Name and placement are set at once, even though no handler has run.
    EXPECT_EQ(tree.transform().position(), (Vec3{1, 2, 3}));
    world.Frame(0.016);
    EXPECT_TRUE(calls.empty()) << "nothing of a switched-off tree runs";

    tree.SetActive(true);
    // SetActive runs these inside the call. Each object is created and enabled before its child's
    // turn, unlike start-up, which waits for the next frame.
    EXPECT_EQ(calls, (Calls{"r:create", "r:enable", "c:create", "c:enable"}));
    calls.clear();
    world.Frame(0.016);
    EXPECT_EQ(calls, (Calls{"r:start", "c:start", "r:frame", "c:frame", "r:after", "c:after"}));

    // An unknown template still gives an object, switched off, and says so.
    GameObject& unknown = world.CreateSwitchedOff("NoSuchTree", {}, Quat::Identity());
    // The caller gets a usable object even for a name that isn't known, so the log line is what
    // tells the mistake apart from an empty tree.
    EXPECT_FALSE(unknown.activeSelf());
    EXPECT_TRUE(world.log().Contains("No template named NoSuchTree"));
}

// The world makes new objects and components in the storage of destroyed
// ones: what was there must not show through, and old handles stay empty.
TEST(Frame, AnObjectMadeInADestroyedOnesStorageIsNewAndOldHandlesStayEmpty) {
    Calls calls;
    World world;
    GameObject& old = world.CreateObject("Old");
    old.SetTag("Player");
    old.transform().SetLocalPosition({1, 2, 3});
    world.CreateObject("OldChild", &old);
    Recorder& oldRecorder = AddRecorder(old, calls, "old");
    world.Frame(0.016);
    // Kept as bare addresses because the references end with their objects. They are only compared
    // later, never read through.
    const void* oldAddress = &old;
    const void* oldRecorderAddress = &oldRecorder;
    Ref<GameObject> oldRef(old);
    Ref<Recorder> oldRecorderRef(oldRecorder);
    world.Destroy(old);
    world.Frame(0.016);

    calls.clear();
    world.CreateObject("TakesTheChildsStorage");  // children are kept before their parent, the oldest used first
    GameObject& made = world.CreateObject("New");
    Recorder& recorder = AddRecorder(made, calls, "new");
    ASSERT_EQ(static_cast<const void*>(&made), oldAddress) << "the storage kept is used again";
    EXPECT_EQ(static_cast<const void*>(&recorder), oldRecorderAddress);
    // The address holds a live object again, so a handle that looked at the address alone would
    // wrongly read as full here.
    EXPECT_FALSE(oldRef) << "a handle to the destroyed object stays empty";
    EXPECT_FALSE(oldRecorderRef);
    // A handle made from the new object works although the older handle to the same address stays
    // empty.
    EXPECT_EQ(Ref<GameObject>(made).get(), &made);
    EXPECT_EQ(made.name(), "New");
    EXPECT_EQ(made.tag(), kUntagged);
    // The old tag must be gone from the search as well as from the object.
    EXPECT_EQ(world.FindWithTag("Player"), nullptr);
    EXPECT_EQ(made.childCount(), 0u);
    // Only the new recorder counts; the old one is gone, and the transform every object has isn't
    // in this list.
    EXPECT_EQ(made.components().size(), 1u);
    EXPECT_EQ(made.transform().position(), Vec3{});
    EXPECT_FALSE(made.destroyed());
    world.Frame(0.016);
    // No "create" or "enable" appears, since both ran before AddRecorder set the list. The "start"
    // shows that the old behaviour's started state wasn't carried over.
    EXPECT_EQ(calls, (Calls{"new:start", "new:frame", "new:after"})) << "the new behaviour starts from scratch";
}

TEST(Frame, DeactivationStopsPerFrameCallsAndReactivationResumesThem) {
    Calls calls;  // outlives the world, whose end runs handlers
    World world;
    GameObject& o = world.CreateObject("O");
    AddRecorder(o, calls, "o");
    world.Frame(0.016);
    calls.clear();
    o.SetActive(false);
    world.Frame(0.016);
    o.SetActive(true);
    world.Frame(0.016);
    // The first frame after deactivation adds nothing between "o:disable" and "o:enable", and
    // switching back on doesn't start the behaviour again.
    EXPECT_EQ(calls, (Calls{"o:disable", "o:enable", "o:frame", "o:after"}));
}

TEST(Frame, ObjectsFoundByTagAndByPath) {
    World world;
    GameObject& root = world.CreateObject("Canvas");
    GameObject& panel = world.CreateObject("Pause", &root);
    GameObject& button = world.CreateObject("Resume", &panel);
    button.SetTag("Player");
    EXPECT_EQ(world.FindByPath("Canvas/Pause/Resume"), &button);
    EXPECT_EQ(world.FindByPath("Canvas/Nope"), nullptr);
    EXPECT_EQ(world.FindWithTag("Player"), &button);
    // The button itself isn't switched off; it is inactive through its parent, and that is enough
    // to hide it from the tag search.
    panel.SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), nullptr) << "inactive objects are not found by tag";
    EXPECT_EQ(world.FindByPath("Canvas/Pause/Resume"), &button) << "paths find inactive objects too";
}

TEST(Placement, ChildFollowsParentRotationAndPosition) {
    World world;
    GameObject& parent = world.CreateObject("P");
    GameObject& child = world.CreateObject("C", &parent);
    parent.transform().SetPosition({10, 0, 0});
    parent.transform().SetEulerAngles({0, 90, 0});
    child.transform().SetLocalPosition({0, 0, 2});
    Vec3 p = child.transform().position();
    // Heading 90 turns the child's local +z to +x, so its offset (0, 0, 2) becomes (2, 0, 0) and
    // is added to the parent's x of 10.
    EXPECT_NEAR(p.x, 12, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    Vec3 f = child.transform().forward();
    EXPECT_NEAR(f.x, 1, 1e-5) << "heading 90 faces +x";
    // Leaving the parent has to rewrite the local placement: position (0, 0, 2) with no turn
    // becomes (12, 0, 0) with heading 90.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 12, 1e-4) << "world placement kept when re-parented";
    EXPECT_NEAR(child.transform().eulerAngles().y, 90, 1e-3);
}

TEST(Placement, EulerAnglesApplyYawThenPitchThenRoll) {
    Quat q = Quat::Euler(90, 90, 0);  // pitch down 90, then yaw to +x
    Vec3 f = q * Vec3::Forward();
    // Once pitched, forward lies along the yaw axis, so the yaw can't move it and this line checks
    // the pitch alone.
    EXPECT_NEAR(f.y, -1, 1e-5) << "pitch 90 turns forward to -y";
    Vec3 u = q * Vec3::Up();
    // This tells the orders apart. Pitch takes up to +z and yaw then takes it to +x; with yaw
    // first, up would not move until the pitch and would end at +z, giving x = 0.
    EXPECT_NEAR(u.x, 1, 1e-5) << "yaw applied last turns the pitched up vector to +x";
    Vec3 back = Quat::Euler(10, 200, 30).EulerAngles();
    EXPECT_NEAR(back.x, 10, 1e-3);
    // A heading above 180 has to come back as given, as 200 and not as -160.
    EXPECT_NEAR(back.y, 200, 1e-3);
    EXPECT_NEAR(back.z, 30, 1e-3);
}

// Each case adds up to one second of game time, which at 0.02 s a step should give 50 steps
// whatever the frame rate.
struct FixedCase {
    double frameSeconds;
    int frames;
    int expectedSteps;
};

TEST(FixedSteps, StepCountFollowsGameTime) {
    const FixedCase cases[] = {
        {0.02, 50, 50},   // one step a frame
        {1.0 / 60, 60, 50},
        {1.0 / 144, 144, 50},
        {0.1, 10, 50},    // five a frame at 10 fps
    };
    for (const auto& c : cases) {
        double accumulator = 0;
        int total = 0;
        // The accumulator carries time too short for a step into the next frame. At 60 fps the
        // first 0.0167 s gives no step; the second frame makes it 0.0333 s, which gives one and
        // leaves 0.0133 s.
        for (int i = 0; i < c.frames; ++i) total += FixedStepsForFrame(accumulator, c.frameSeconds, 0.02, 8, 0.25);
        // One step of slack, because rounding in the summed frame times can leave the last step
        // just short of due.
        EXPECT_NEAR(total, c.expectedSteps, 1) << "frame " << c.frameSeconds;
    }
}

TEST(FixedSteps, AStallRunsAtMostEightStepsAndCatchesUpWithinASecond) {
    double accumulator = 0;
    // 0.25 s is worth 12.5 steps, but only 8 run, so fixed time stands at 0.16 s and is 0.09 s
    // behind.
    EXPECT_EQ(FixedStepsForFrame(accumulator, 0.25, 0.02, 8, 0.25), 8);
    double steps = 8, game = 0.25;
    int frames = 0;
    // Fixed time moves in steps of 0.02 s, so it meets game time at moments such as 0.25 + 3/60 =
    // 0.30 s, which is 15 steps. The 1e-9 keeps rounding from hiding such a meeting, and the frame
    // limit ends the loop if none comes.
    while (steps * 0.02 + 1e-9 < game && frames < 60) {
        steps += FixedStepsForFrame(accumulator, 1.0 / 60, 0.02, 8, 0.25);
        game += 1.0 / 60;
        ++frames;
    }
    EXPECT_LT(frames, 60) << "fixed time is back with game time within a second";
}

class Stepper : public Behaviour {
public:
    int fixedSteps = 0;
    float lastFixedDelta = 0;
    void OnFixedStep() override {
        ++fixedSteps;
        // Read inside the handler because delta time there is the fixed step, while after the
        // frame it is the frame's own, such as 0.25.
        lastFixedDelta = world().time().deltaTime();
    }
};

TEST(Time, FrameTimeIsScaledCappedAndStoppedAtScaleZero) {
    World world;
    auto& stepper = world.CreateObject("S").AddComponent<Stepper>();
    world.Frame(5.0);  // a stall
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.25f) << "capped after a stall";
    // The capped 0.25 s would be worth 12 whole steps; the limit for one frame stops at 8.
    EXPECT_EQ(stepper.fixedSteps, 8);
    EXPECT_FLOAT_EQ(stepper.lastFixedDelta, 0.02f) << "fixed-step handlers see the fixed step";
    world.time().SetTimeScale(0.5f);
    world.Frame(0.1);
    // Half of the 0.1 s that passed, as the scale applies to the frame's time.
    EXPECT_FLOAT_EQ(world.time().deltaTime(), 0.05f);
    world.time().SetTimeScale(0);
    int before = stepper.fixedSteps;
    double gameBefore = world.time().time();
    // One second passes in these ten frames, enough for 50 steps at full scale.
    for (int i = 0; i < 10; ++i) world.Frame(0.1);
    EXPECT_EQ(stepper.fixedSteps, before) << "no fixed steps while stopped";
    // Compared exactly, since even a tiny advance of game time would be wrong at scale zero.
    EXPECT_EQ(world.time().time(), gameBefore);
}

// One behaviour that notes every step of the frame it takes part in.
class PhaseRecorder : public Behaviour {
public:
    // Used without a null check, so this behaviour has to be added inside a scene build, where
    // OnCreate waits until the builder has set the list.
    Calls* calls = nullptr;
    void OnCreate() override { calls->push_back("1 load: create"); }
    void OnStart() override {
        calls->push_back("2 start");
        // A delay of zero doesn't run the call inside Invoke; it waits for the timed calls of the
        // same frame, after the frame handlers.
        Invoke([this] { calls->push_back("6 timed call"); }, 0);
        StartRoutine(Steps());
    }
    void OnFixedStep() override {
        // The button was pressed before the frame began, yet fixed steps come before the input
        // phase and must not see it. The other text would show that input came too early.
        calls->push_back(world().input().GetButtonDown("Go") ? "3 fixed step: input already" : "3 fixed step");
    }
    void OnTriggerEnter(Collider&) override { calls->push_back("3 trigger"); }
    void OnFrame() override {
        calls->push_back(world().input().GetButtonDown("Go") ? "5 frame: 4 input seen" : "5 frame: no input");
        // Set in the frame phase so that the animator phase of this same frame has a transition to
        // make.
        GetComponent<Animator>()->SetTrigger("Go");
        // The object is marked here, halfway through the frame, but still gets the later phases;
        // its destroy handler comes last.
        world().Destroy(gameObject());
    }
    void OnAfterFrame() override { calls->push_back("8 after frame"); }
    void OnDestroy() override { calls->push_back("10 destroy"); }
    Routine Steps() {
        // Even a wait of zero seconds gives up control, so the next line runs in the routine phase
        // and not inside OnStart.
        co_await WaitSeconds{0};
        calls->push_back("6 routine");
        co_await EndOfFrame{};
        calls->push_back("9 end of frame");
    }
};

TEST(Frame, RunsItsTenPhasesInOrder) {
    Calls calls;  // outlives the world, whose end runs handlers
    World world;
    // The empty scene is loaded first so that "Phases" can be loaded by the frame itself, which
    // puts its creation calls at phase 1.
    world.SetBuildList({{"Empty", [](World&) {}},
                        {"Phases", [&](World& w) {
                             GameObject& o = w.CreateObject("O");
                             o.AddComponent<Rigidbody>();
                             o.AddComponent<BoxCollider>();
                             auto& animator = o.AddComponent<Animator>();
                             AnimatorController controller;
                             controller.AddState(0, AnimatorState("Idle"));
                             controller.AddState(0, AnimatorState("Gone"));
                             controller.AddTrigger("Go");
                             controller.AddTransition(
                                 0, AnimatorTransition("Idle", "Gone").When(AnimatorCondition::Trigger("Go")));
                             animator.SetController(std::move(controller));
                             // Set on the animator's own controller, because the local one has
                             // been moved from. The check on the name leaves out any entry into
                             // "Idle".
                             animator.controller().OnStateEntered([&calls](int, const std::string& state) {
                                 if (state == "Gone") calls.push_back("7 animator");
                             });
                             // Neither object is moved from the origin, so the two boxes overlap
                             // and the first fixed step brings the trigger call.
                             w.CreateObject("Zone").AddComponent<BoxCollider>();
                             o.AddComponent<PhaseRecorder>().calls = &calls;
                         }}});
    world.LoadSceneNow(0);
    world.SetRenderHook([&] { calls.push_back("9 render"); });
    // Unlike LoadSceneNow this only asks for the scene; it is built when the frame below starts.
    world.LoadScene("Phases");
    world.input().PressButton("Go");
    // A frame exactly one fixed step long, so that phase 3 appears once in the list.
    world.Frame(world.time().fixedDeltaTime());
    EXPECT_EQ(calls, (Calls{"1 load: create", "2 start", "3 fixed step", "3 trigger", "5 frame: 4 input seen",
                            "6 timed call", "6 routine", "7 animator", "8 after frame", "9 render",
                            "9 end of frame", "10 destroy"}));
}

// Holds a routine that never finishes; the routine's frame counts its own end.
class Waiter : public Behaviour {
public:
    struct FrameEnd {
        int* freed;
        // Runs when the routine's frame is freed, even though its body never reaches the end, so
        // the count shows whether the world released it.
        ~FrameEnd() { ++*freed; }
    };
    Routine WaitForever(int& freed) {
        FrameEnd end{&freed};
        co_await WaitUntil{[] { return false; }};
    }
};

TEST(Frame, TheWorldsEndDestroysEveryObjectOfBothScenesAndFreesTheirRoutines) {
    Calls calls;
    int routinesFreed = 0;
    Ref<GameObject> inScene, kept;
    {
        // The inner block ends the world while the list, the counter and the handles above live on
        // to be checked.
        World world;
        GameObject& parent = world.CreateObject("Parent");
        AddRecorder(parent, calls, "p");
        AddRecorder(world.CreateObject("Child", &parent), calls, "c");
        GameObject& survivor = world.CreateObject("Survivor");
        AddRecorder(survivor, calls, "k");
        // Puts this object in the second of the two scenes that the world's end has to clear.
        world.KeepAcrossLoads(survivor);
        auto& waiter = parent.AddComponent<Waiter>();
        waiter.StartRoutine(waiter.WaitForever(routinesFreed));
        world.Frame(0.016);
        // The handles are filled while the objects live and read after the world is gone, where
        // they must be empty and not dangle.
        inScene = parent;
        kept = survivor;
        calls.clear();
    }
    EXPECT_FALSE(inScene);
    EXPECT_FALSE(kept);
    EXPECT_EQ(routinesFreed, 1);
    // The ordinary scene goes first and completely, disable calls and then destroy calls; only
    // then does the kept object get its two.
    EXPECT_EQ(calls, (Calls{"c:disable", "p:disable", "c:destroy", "p:destroy", "k:disable", "k:destroy"}));
}

// Test builds stop at a broken invariant instead of reading through a null pointer.
TEST(FrameDeathTest, DereferencingAnEmptyHandleStops) {
    Ref<GameObject> empty;
    // The statement runs in a child process, which has to die with this text in its error output,
    // so the test run itself goes on.
    EXPECT_DEATH((void)empty->name(), "dereferenced an empty handle");
}

}  // namespace
}  // namespace qv
