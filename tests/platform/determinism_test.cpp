// The same scene, seed, frame rate and input give the same run.

#include <gtest/gtest.h>

#include "platform/state_hash.h"
#include "platform/world.h"

namespace qv {
namespace {

// Wanders by random steps and spawns and destroys children now and then, so
// the hash covers the generator, routines, timed calls and object churn.
class Wanderer : public Behaviour {
public:
    void OnStart() override { StartRoutine(Spawn()); }
    void OnFrame() override {
        Vec3 p = transform().position();
        float dt = world().time().deltaTime();
        float sideways = world().input().GetButton("Left") ? -1.0f : 0.0f;
        transform().SetPosition(p + Vec3{world().random().Range(-1, 1) + sideways, 0, 10} * dt);
    }
    Routine Spawn() {
        for (;;) {
            GameObject& child = world().CreateObject("Child", &gameObject());
            child.transform().SetLocalPosition({static_cast<float>(world().random().IntInclusive(-3, 3)), 0, 0});
            world().Destroy(child, world().random().Range(0.1f, 0.9f));
            co_await WaitSeconds{world().random().Range(0.05f, 0.3f)};
        }
    }
};

uint64_t RunOnce(uint64_t seed, bool pressLeft) {
    World world(seed);
    world.SetBuildList({{"Test", [](World& w) { w.CreateObject("Walker").AddComponent<Wanderer>(); }}});
    world.LoadSceneNow(0);
    for (int frame = 0; frame < 600; ++frame) {
        if (pressLeft && frame == 100) world.input().PressButton("Left");
        if (pressLeft && frame == 200) world.input().ReleaseButton("Left");
        world.Frame(1.0 / 60);
    }
    return HashWorldState(world);
}

TEST(Determinism, SameSeedAndInputGiveTheSameFinalState) {
    EXPECT_EQ(RunOnce(7, true), RunOnce(7, true));
    EXPECT_NE(RunOnce(7, true), RunOnce(8, true)) << "the seed matters";
    EXPECT_NE(RunOnce(7, true), RunOnce(7, false)) << "the input matters";
}

}  // namespace
}  // namespace qv
