// The animator on an object advances with game time after the per-frame
// handlers, and stops with its object.

#include <gtest/gtest.h>

#include "platform/animator_component.h"
#include "platform/world.h"

namespace qv {
namespace {

// Reads the animator in its per-frame handler, before this frame's advance.
class StateWatcher : public Behaviour {
public:
    std::vector<std::string> seen;
    void OnFrame() override { seen.push_back(gameObject().GetComponent<Animator>()->CurrentStateName()); }
};

AnimatorController JumpController() {
    AnimatorController c;
    c.AddState(0, AnimatorState("Fast Run", 1.0f));
    c.AddState(0, AnimatorState("Jump", 0.5f).PlayedOnce());
    c.AddTrigger("Jump");
    c.AddTransition(0, AnimatorTransition("Fast Run", "Jump").When(AnimatorCondition::Trigger("Jump")));
    c.AddTransition(0, AnimatorTransition("Jump", "Fast Run").AfterExitTime(1.0f));
    return c;
}

TEST(AnimatorComponent, AdvancesAfterPerFrameHandlersInGameTime) {
    World world;
    GameObject& runner = world.CreateObject("Runner");
    auto& animator = runner.AddComponent<Animator>();
    animator.SetController(JumpController());
    auto& watcher = runner.AddComponent<StateWatcher>();
    world.Frame(0.1);
    animator.SetTrigger("Jump");
    world.Frame(0.1);  // the watcher still sees the state before this frame's advance
    EXPECT_EQ(watcher.seen.back(), "Fast Run");
    EXPECT_EQ(animator.CurrentStateName(), "Jump");
    world.time().SetTimeScale(0);
    for (int i = 0; i < 20; ++i) world.Frame(0.1);
    EXPECT_EQ(animator.CurrentStateName(), "Jump") << "no animation while game time stands";
    world.time().SetTimeScale(1);
    for (int i = 0; i < 6; ++i) world.Frame(0.1);
    EXPECT_EQ(animator.CurrentStateName(), "Fast Run");

    // An animator destroyed with its object leaves the advance; the others go on.
    auto& other = world.CreateObject("Other").AddComponent<Animator>();
    other.SetController(JumpController());
    Ref<Animator> destroyed(animator);
    world.Destroy(runner);
    other.SetTrigger("Jump");
    world.Frame(0.1);
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(other.CurrentStateName(), "Jump");
}

}  // namespace
}  // namespace qv
