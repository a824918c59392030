/*
 * Drives an AnimatorController with hand-made time steps and checks which state, blend, pose and
 * announcements result. Most tests use a fixture that builds a small runner graph; the rest build
 * a controller of their own to check content rules, condition kinds, exit times and entry
 * callbacks. The pattern is the same in both: declare parameters and states, add the transitions
 * that name them, change parameters, then call Advance, which is where transitions fire. A
 * transition that fires in one Advance begins its blend at zero, so expected times often lag the
 * summed steps by one step.
 */
#include "platform/animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace qv {
namespace {

using Condition = AnimatorCondition;

// The runner's controller as the game uses it, cut down to what the tests need.
class RunnerAnimatorTest : public ::testing::Test {
protected:
    // Builds the graph on an empty controller. Tests that loop over cases assign a fresh
    // controller and call this again; on a filled one the ASSERTs would fail, because a state name
    // already in the layer is refused.
    void SetUp() override {
        for (const char* trigger : {"StartMoving", "Jump", "KnockDown", "GetUp"}) anim.AddTrigger(trigger);
        anim.AddFloat("JumpSpeed", 1.0f);
        anim.AddBool("Skate");

        using State = AnimatorState;
        using Transition = AnimatorTransition;
        // Idle must stay the first state added: no default is set here, and the tests expect to
        // start in it.
        ASSERT_TRUE(anim.AddState(0, State("Idle", 2.0f)));
        ASSERT_TRUE(anim.AddState(0, State("Fast Run", 0.7f)));
        // JumpSpeed divides the time this state takes: the 0.8 s clip lasts 1.6 s at 0.5. Played
        // once, it stays on its last frame if nothing leads out of it.
        ASSERT_TRUE(anim.AddState(0, State("Jump", 0.8f).WithSpeedParameter("JumpSpeed").PlayedOnce()));
        ASSERT_TRUE(anim.AddState(0, State("Skate")));
        ASSERT_TRUE(anim.AddState(0, State("Falling Back Death", 1.2f).PlayedOnce()));

        ASSERT_TRUE(anim.AddTransition(
            0, Transition("Idle", "Fast Run").When(Condition::Trigger("StartMoving")).WithDuration(0.1f)));
        ASSERT_TRUE(anim.AddTransition(0, Transition("Fast Run", "Jump").When(Condition::Trigger("Jump")).WithDuration(0.1f)));
        // Needs no parameter. The exit time is a fraction of the clip, so 1.0 means one full play
        // of Jump, however long its speed makes that.
        ASSERT_TRUE(anim.AddTransition(0, Transition("Jump", "Fast Run").AfterExitTime(1.0f).WithDuration(0.1f)));
        ASSERT_TRUE(anim.AddTransition(
            0, Transition("Fast Run", "Skate").When(Condition::BoolIs("Skate", true)).WithDuration(0.2f)));
        ASSERT_TRUE(anim.AddTransition(
            0, Transition("Skate", "Fast Run").When(Condition::BoolIs("Skate", false)).WithDuration(0.2f)));
        // Can fire from whichever state is current, and also during a blend, where the ordinary
        // transitions have to wait.
        ASSERT_TRUE(anim.AddTransition(
            0, Transition::FromAnyState("Falling Back Death").When(Condition::Trigger("KnockDown")).WithDuration(0.2f)));
        ASSERT_TRUE(anim.AddTransition(
            0, Transition("Falling Back Death", "Fast Run").When(Condition::Trigger("GetUp")).WithDuration(0.2f)));
    }

    // Advances in equal steps. The half step taken off the limit absorbs float rounding in the
    // summed t: Run(0.2f) at 0.01 makes 20 steps, where a plain comparison with 0.2 might make 21.
    void Run(float seconds, float step = 0.01f) {
        for (float t = 0.0f; t < seconds - step / 2; t += step) anim.Advance(step);
    }

    // Leaves the runner in Fast Run with no blend running. The first of the 20 steps only starts
    // the 0.1 s blend and the next ones finish it, so 0.2 s leaves room to spare. A pending Jump,
    // KnockDown or Skate would spoil this.
    void StartRunning() {
        anim.SetTrigger("StartMoving");
        Run(0.2f);
        ASSERT_TRUE(anim.IsCurrentState(0, "Fast Run"));
        ASSERT_FALSE(anim.IsInTransition(0));
    }

    // The runner's test: in the jump animation and not yet blending back.
    bool Jumping() const { return anim.IsCurrentState(0, "Jump") && !anim.IsCurrentTransition(0, "Jump -> Fast Run"); }

    // Shared by the helpers and the test body, so a parameter or trigger left set by one step of a
    // test still counts in the next.
    AnimatorController anim;
};

// Measures from the trigger to the start of the blend back, for three speeds: 0.8 / 0.5 = 1.6 s,
// 0.8 s, and 0.8 / 1.4 = about 0.571 s. The 0.1 s blend into Jump is part of that time, since the
// incoming clip already plays while it blends in.
TEST_F(RunnerAnimatorTest, JumpLastsItsLengthOverItsSpeedParameterBeforeBlendingBack) {
    const std::vector<std::pair<float, float>> speedToSeconds = {{0.5f, 1.6f}, {1.0f, 0.8f}, {1.4f, 0.8f / 1.4f}};
    for (const auto& [jumpSpeed, expectedSeconds] : speedToSeconds) {
        SCOPED_TRACE(jumpSpeed);
        anim = AnimatorController{};
        SetUp();
        StartRunning();
        anim.SetFloat("JumpSpeed", jumpSpeed);
        anim.SetTrigger("Jump");

        const float step = 0.005f;
        float elapsed = 0.0f;
        bool wasJumping = false;
        // The 5 s bound ends the loop if the transition never comes; the time check below then
        // fails instead of the test hanging.
        while (!anim.IsCurrentTransition(0, "Jump -> Fast Run") && elapsed < 5.0f) {
            anim.Advance(step);
            elapsed += step;
            wasJumping = wasJumping || Jumping();
        }
        EXPECT_TRUE(wasJumping);
        // Two steps of tolerance: one for the step that only starts the blend, one for the exit
        // point falling between steps. At speed 1.4 the loop ends after 116 steps, 0.58 s against
        // 0.571 s.
        EXPECT_NEAR(elapsed, expectedSeconds, 2 * step);
        EXPECT_FALSE(Jumping());
        EXPECT_EQ(anim.NextStateName(0), "Fast Run");

        // The blend back started in the last step of the loop with nothing played yet, so exactly
        // its 0.1 s completes it.
        Run(0.1f);
        EXPECT_TRUE(anim.IsCurrentState(0, "Fast Run"));
        EXPECT_FALSE(anim.IsInTransition(0));
        EXPECT_EQ(anim.CurrentTransitionName(0), "");
    }
}

// Follows one 0.1 s blend through its start, middle and end. While it runs, the current state is
// still the one being left and the target shows only as the next state.
TEST_F(RunnerAnimatorTest, TransitionNameAndBlendAreVisibleOnlyDuringTheBlend) {
    EXPECT_EQ(anim.CurrentTransitionName(0), "");
    anim.SetTrigger("StartMoving");
    anim.Advance(0.01f);
    EXPECT_EQ(anim.CurrentTransitionName(0), "Idle -> Fast Run");
    EXPECT_TRUE(anim.IsCurrentState(0, "Idle"));
    EXPECT_EQ(anim.NextStateName(0), "Fast Run");

    anim.Advance(0.04f);
    AnimatorLayerPose pose = anim.Pose(0);
    EXPECT_EQ(pose.state, "Idle");
    EXPECT_EQ(pose.nextState, "Fast Run");
    EXPECT_NEAR(pose.blendWeight, 0.4f, 1e-4f);  // the first 0.01 s only started the blend
    EXPECT_NEAR(pose.nextClipTime, 0.04f, 1e-4f);

    // 0.04 + 0.07 = 0.11 s passes the blend's 0.1 s, so Fast Run becomes current and the next
    // state, transition name and weight are cleared.
    anim.Advance(0.07f);
    EXPECT_TRUE(anim.IsCurrentState(0, "Fast Run"));
    EXPECT_EQ(anim.CurrentTransitionName(0), "");
    EXPECT_EQ(anim.NextStateName(0), "");
    pose = anim.Pose(0);
    EXPECT_EQ(pose.nextState, "");
    EXPECT_EQ(pose.blendWeight, 0.0f);
    // The blend's time carries over into the state.
    EXPECT_NEAR(pose.clipTime, 0.11f, 1e-4f);
}

// Without Named, the name would be built from the two states as "Idle -> Skate". Code that asks
// for a transition by name must use the explicit one once it is given.
TEST_F(RunnerAnimatorTest, ExplicitTransitionNameReplacesTheDefault) {
    ASSERT_TRUE(anim.AddTransition(0, AnimatorTransition("Idle", "Skate")
                                          .When(Condition::BoolIs("Skate", true))
                                          .WithDuration(0.5f)
                                          .Named("Hover Start")));
    anim.SetBool("Skate", true);
    anim.Advance(0.01f);
    EXPECT_EQ(anim.CurrentTransitionName(0), "Hover Start");
}

// A trigger outlives frames in which no transition tests it, so a request made too early is
// remembered rather than lost.
TEST_F(RunnerAnimatorTest, TriggerStaysSetUntilATransitionConsumesIt) {
    anim.SetTrigger("Jump");  // no transition from Idle tests it
    Run(0.5f);
    EXPECT_TRUE(anim.IsTriggerSet("Jump"));
    EXPECT_TRUE(anim.IsCurrentState(0, "Idle"));

    // Needed before StartRunning: a Jump still set would fire on reaching Fast Run, and the helper
    // expects to end there with no blend running.
    anim.ResetTrigger("Jump");
    StartRunning();
    EXPECT_FALSE(anim.IsTriggerSet("StartMoving"));
    EXPECT_FALSE(anim.IsInTransition(0));

    anim.SetTrigger("Jump");
    anim.Advance(0.01f);
    EXPECT_EQ(anim.CurrentTransitionName(0), "Fast Run -> Jump");
    // The trigger is cleared when the transition starts, not when its blend ends, so setting it
    // again during the blend would be a new request.
    EXPECT_FALSE(anim.IsTriggerSet("Jump"));
}

// Skate would lead out of Fast Run, but the blend to Jump has already begun. After 0.05 s that
// blend still runs; after 0.15 s it is over and the runner is in Jump, from which no transition
// tests Skate.
TEST_F(RunnerAnimatorTest, StateTransitionsWaitForARunningBlend) {
    StartRunning();
    anim.SetTrigger("Jump");
    anim.Advance(0.01f);
    anim.SetBool("Skate", true);
    Run(0.05f);
    EXPECT_EQ(anim.CurrentTransitionName(0), "Fast Run -> Jump");
    Run(0.1f);
    EXPECT_TRUE(anim.IsCurrentState(0, "Jump"));
}

// An interrupted blend cannot stay a mix of two states as the source of a third, so the side with
// more weight becomes the source. At 0.02 of 0.1 s the weight is about 0.2 and Fast Run is kept;
// at 0.08 s it is about 0.8 and Jump is.
TEST_F(RunnerAnimatorTest, AnyStateTransitionInterruptsABlendFromTheHeavierSide) {
    struct Case {
        float intoBlend;  // seconds of the 0.1 s "Fast Run -> Jump" blend played
        const char* source;
    };
    for (const Case& c : {Case{0.02f, "Fast Run"}, Case{0.08f, "Jump"}}) {
        SCOPED_TRACE(c.intoBlend);
        anim = AnimatorController{};
        SetUp();
        StartRunning();
        anim.SetTrigger("Jump");
        anim.Advance(0.01f);
        Run(c.intoBlend);
        ASSERT_EQ(anim.CurrentTransitionName(0), "Fast Run -> Jump");

        anim.SetTrigger("KnockDown");
        anim.Advance(0.01f);
        EXPECT_EQ(anim.CurrentTransitionName(0), "AnyState -> Falling Back Death");
        EXPECT_TRUE(anim.IsCurrentState(0, c.source));
        EXPECT_FALSE(anim.IsTriggerSet("KnockDown"));
    }
}

// An any-state transition could also lead from its target to itself; here it must not, or a
// trigger set each frame would hold the fall at its beginning.
TEST_F(RunnerAnimatorTest, RepeatedAnyStateTriggerDoesNotRestartItsTarget) {
    StartRunning();
    // Fired every frame, also once the fall is running or showing: none may restart it.
    for (int frame = 0; frame < 100; ++frame) {
        anim.SetTrigger("KnockDown");
        anim.Advance(0.02f);
    }
    EXPECT_TRUE(anim.IsCurrentState(0, "Falling Back Death"));
    EXPECT_FALSE(anim.IsInTransition(0));
    // 100 frames of 0.02 s make 2.0 s, less the first frame, which only starts the blend: 1.98 /
    // 1.2 = 1.65. The value runs on past 1 although the clip plays once; a restart would show as a
    // much smaller number.
    EXPECT_NEAR(anim.CurrentNormalizedTime(0), (2.0f - 0.02f) / 1.2f, 1e-3f);

    // Clears a KnockDown still pending from the loop, which could otherwise fire again once GetUp
    // starts to leave the fall.
    anim.ResetTrigger("KnockDown");
    anim.SetTrigger("GetUp");
    Run(0.3f);
    EXPECT_TRUE(anim.IsCurrentState(0, "Fast Run"));
}

// The second Run shows that Skate, with its bool still true, neither leaves nor enters again.
// Leaving needs the opposite value, since each direction has its own condition.
TEST_F(RunnerAnimatorTest, BoolConditionEntersAndLeavesSkate) {
    StartRunning();
    anim.SetBool("Skate", true);
    Run(0.3f);
    EXPECT_TRUE(anim.IsCurrentState(0, "Skate"));
    Run(0.3f);
    EXPECT_TRUE(anim.IsCurrentState(0, "Skate"));  // bools are not consumed
    anim.SetBool("Skate", false);
    Run(0.3f);
    EXPECT_TRUE(anim.IsCurrentState(0, "Fast Run"));
}

// Such a step must not even test transitions: StartMoving is set and would fire from Idle, yet it
// stays set. The time remains at 0.3 / 2.0 = 0.15 throughout.
TEST_F(RunnerAnimatorTest, NonPositiveOrNonFiniteStepChangesNothing) {
    anim.Advance(0.3f);
    anim.SetTrigger("StartMoving");
    for (float dt : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        anim.Advance(dt);
        EXPECT_NEAR(anim.CurrentNormalizedTime(0), 0.15f, 1e-6f);
        EXPECT_FALSE(anim.IsInTransition(0));
        EXPECT_TRUE(anim.IsTriggerSet("StartMoving"));
    }
}

// Bad calls leave the controller as it was and do not stop the game. The five counted are an
// undeclared trigger, two parameters of another kind, an undeclared integer and a NaN; the NaN
// call comes last, so its name is the one reported.
TEST_F(RunnerAnimatorTest, UnknownNamesAndLayersAreIgnoredAndCounted) {
    anim.SetTrigger("Jumpp");
    anim.SetFloat("Jump", 2.0f);     // a trigger, not a float
    anim.SetBool("JumpSpeed", true); // a float, not a bool
    anim.SetInteger("Lives", 3);
    anim.SetFloat("JumpSpeed", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(anim.IgnoredParameterCalls(), 5);
    EXPECT_EQ(anim.LastIgnoredParameter(), "JumpSpeed");
    EXPECT_EQ(anim.GetFloat("JumpSpeed"), 1.0f);
    EXPECT_EQ(anim.GetFloat("Nope"), 0.0f);
    EXPECT_FALSE(anim.GetBool("Jump"));
    EXPECT_FALSE(anim.IsTriggerSet("Jump"));

    // Layer numbers outside the range, negative ones included, give empty names and an empty pose.
    EXPECT_EQ(anim.CurrentStateName(7), "");
    EXPECT_EQ(anim.CurrentTransitionName(-1), "");
    EXPECT_EQ(anim.Pose(3).state, "");
    EXPECT_FALSE(anim.Play(0, "Nowhere"));
    anim.Advance(0.1f);
    EXPECT_TRUE(anim.IsCurrentState(0, "Idle"));
}

// Each refused call returns false, so a content mistake shows while the graph is being built.
// Refused here are a repeated name, the reserved any-state name, zero length, a layer not added, a
// missing target, a transition with neither condition nor exit time, and negative times.
TEST(AnimatorBuildTest, RejectsContentMistakes) {
    AnimatorController anim;
    anim.AddTrigger("Go");
    ASSERT_TRUE(anim.AddState(0, AnimatorState("A")));
    ASSERT_TRUE(anim.AddState(0, AnimatorState("B")));
    EXPECT_FALSE(anim.AddState(0, AnimatorState("A")));
    EXPECT_FALSE(anim.AddState(0, AnimatorState(std::string(kAnyStateName))));
    EXPECT_FALSE(anim.AddState(0, AnimatorState("Zero", 0.0f)));
    EXPECT_FALSE(anim.AddState(2, AnimatorState("C")));
    EXPECT_FALSE(anim.AddTransition(0, AnimatorTransition("A", "Missing").AfterExitTime(1.0f)));
    EXPECT_FALSE(anim.AddTransition(0, AnimatorTransition("A", "B")));  // would fire every frame
    EXPECT_FALSE(anim.AddTransition(0, AnimatorTransition("A", "B").AfterExitTime(-1.0f)));
    EXPECT_FALSE(anim.AddTransition(0, AnimatorTransition("A", "B").AfterExitTime(1.0f).WithDuration(-0.1f)));
    // Takes effect before the first Advance: B is current at once, although A was added first.
    EXPECT_TRUE(anim.SetDefaultState(0, "B"));
    EXPECT_TRUE(anim.IsCurrentState(0, "B"));
}

// Whether a From -> To transition on the condition fires after `set` changes the parameters.
bool Fires(const AnimatorCondition& condition, void (*set)(AnimatorController&)) {
    // Flag starts true so that a condition asking for false does not hold by itself. The
    // transition has no duration, so firing and arriving in To happen within the single Advance.
    AnimatorController anim;
    anim.AddBool("Flag", true);
    anim.AddFloat("Speed");
    anim.AddInteger("Count");
    anim.AddState(0, AnimatorState("From"));
    anim.AddState(0, AnimatorState("To"));
    anim.AddTransition(0, AnimatorTransition("From", "To").When(condition));
    set(anim);
    anim.Advance(0.01f);
    return anim.IsCurrentState(0, "To");
}

TEST(AnimatorConditionTest, EachConditionKindHoldsOnlyForMatchingValues) {
    struct Case {
        AnimatorCondition condition;
        void (*makeHold)(AnimatorController&);
        void (*makeFail)(AnimatorController&);
    };
    // The failing value for the greater and less kinds is the threshold itself, which pins them as
    // strict: FloatGreater 0.5 holds at 0.6 and not at 0.5, IntLess 2 holds at 1 and not at 2.
    const std::vector<Case> cases = {
        {Condition::BoolIs("Flag", false), [](AnimatorController& a) { a.SetBool("Flag", false); },
         [](AnimatorController& a) { a.SetBool("Flag", true); }},
        {Condition::FloatGreater("Speed", 0.5f), [](AnimatorController& a) { a.SetFloat("Speed", 0.6f); },
         [](AnimatorController& a) { a.SetFloat("Speed", 0.5f); }},
        {Condition::FloatLess("Speed", 0.5f), [](AnimatorController& a) { a.SetFloat("Speed", 0.4f); },
         [](AnimatorController& a) { a.SetFloat("Speed", 0.5f); }},
        {Condition::IntEquals("Count", 2), [](AnimatorController& a) { a.SetInteger("Count", 2); },
         [](AnimatorController& a) { a.SetInteger("Count", 3); }},
        {Condition::IntGreater("Count", 2), [](AnimatorController& a) { a.SetInteger("Count", 3); },
         [](AnimatorController& a) { a.SetInteger("Count", 2); }},
        {Condition::IntLess("Count", 2), [](AnimatorController& a) { a.SetInteger("Count", 1); },
         [](AnimatorController& a) { a.SetInteger("Count", 2); }},
    };
    for (size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(index);
        EXPECT_TRUE(Fires(cases[index].condition, cases[index].makeHold));
        EXPECT_FALSE(Fires(cases[index].condition, cases[index].makeFail));
    }
    // A condition on an undeclared parameter never holds, even one asking for false.
    EXPECT_FALSE(Fires(Condition::BoolIs("Undeclared", false), [](AnimatorController&) {}));
}

TEST(AnimatorExitTimeTest, LoopingExitTimeIsMetInLaterLoopsAndAcrossALongStep) {
    AnimatorController anim;
    anim.AddTrigger("Go");
    ASSERT_TRUE(anim.AddState(0, AnimatorState("Loop")));
    ASSERT_TRUE(anim.AddState(0, AnimatorState("Done")));
    ASSERT_TRUE(
        anim.AddTransition(0, AnimatorTransition("Loop", "Done").When(Condition::Trigger("Go")).AfterExitTime(0.9f)));

    anim.Advance(1.2f);  // second loop, before its exit point
    anim.SetTrigger("Go");
    anim.Advance(0.5f);  // 1.7
    EXPECT_TRUE(anim.IsCurrentState(0, "Loop"));
    anim.Advance(0.45f);  // 2.15: the step carried the second loop past its exit point
    EXPECT_TRUE(anim.IsCurrentState(0, "Done"));
}

// The clip time stops at the 0.5 s length while the normalized time goes on, 0.8 / 0.5 = 1.6, so
// exit times can still be met after the last frame.
TEST(AnimatorExitTimeTest, NonLoopingStateHoldsItsLastFrame) {
    AnimatorController anim;
    ASSERT_TRUE(anim.AddState(0, AnimatorState("Once", 0.5f).PlayedOnce()));
    anim.Advance(0.8f);
    const AnimatorLayerPose pose = anim.Pose(0);
    EXPECT_FLOAT_EQ(pose.clipTime, 0.5f);
    EXPECT_FLOAT_EQ(pose.normalizedTime, 1.6f);
}

TEST(AnimatorEventsTest, EnteredStatesAreAnnouncedPerLayerAfterTheAdvance) {
    AnimatorController anim;
    anim.AddTrigger("Wave");
    // Layer 0 exists from the start; further layers must be added before states can go into them.
    const int arms = anim.AddLayer("Arms");
    ASSERT_EQ(anim.LayerIndex("Arms"), arms);
    ASSERT_TRUE(anim.AddState(0, AnimatorState("Run")));
    ASSERT_TRUE(anim.AddState(arms, AnimatorState("Down")));
    ASSERT_TRUE(anim.AddState(arms, AnimatorState("Waving", 0.5f).PlayedOnce()));
    ASSERT_TRUE(anim.AddTransition(arms, AnimatorTransition("Down", "Waving").When(Condition::Trigger("Wave"))));
    ASSERT_TRUE(anim.AddTransition(arms, AnimatorTransition("Waving", "Down").AfterExitTime(1.0f)));

    std::vector<std::pair<int, std::string>> entered;
    // The callback may set parameters, and they count from the next Advance. Time may not move
    // from inside it, or the callback would call itself again through the states it enters.
    anim.OnStateEntered([&](int layer, const std::string& state) {
        entered.emplace_back(layer, state);
        anim.Advance(1.0f);  // ignored: must not advance from inside the announcement
        if (state == "Down") anim.SetTrigger("Wave");
    });

    anim.Advance(0.1f);
    // The starting states are announced too, by the first Advance, in layer order.
    EXPECT_EQ(entered, (std::vector<std::pair<int, std::string>>{{0, "Run"}, {arms, "Down"}}));
    EXPECT_TRUE(anim.IsCurrentState(arms, "Down"));
    // 0.1 and not 1.1 proves that the Advance(1.0f) made inside the callback had no effect.
    EXPECT_NEAR(anim.CurrentNormalizedTime(0), 0.1f, 1e-6f);

    anim.Advance(0.1f);
    EXPECT_TRUE(anim.IsCurrentState(arms, "Waving"));
    anim.Advance(0.6f);
    EXPECT_TRUE(anim.IsCurrentState(arms, "Down"));
    EXPECT_TRUE(anim.IsCurrentState(0, "Run"));
    // Run, Down, Waving and Down again. The last Down sets Wave once more, but no Advance follows
    // to act on it.
    EXPECT_EQ(entered.size(), 4u);
}

}  // namespace
}  // namespace qv
