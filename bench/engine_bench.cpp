// The engine's frame cost and object churn.

#include <benchmark/benchmark.h>

#include "platform/world.h"

namespace qv {
namespace {

// Minimal per-frame work: at 1/60 s a frame the angle grows by 1.5.
class Spinner : public Behaviour {
public:
    float angle = 0;
    void OnFrame() override { angle += 90 * world().time().deltaTime(); }
};

// Has no per-frame handler: must cost nothing per frame.
class Idle : public Behaviour {
public:
    int value = 0;
};

// Each timed iteration is one frame over 1000 objects, each holding a Spinner and an Idle.
void BM_FrameWith1000Behaviours(benchmark::State& state) {
    World world;
    for (int i = 0; i < 1000; ++i) {
        GameObject& o = world.CreateObject("Spinner");
        o.AddComponent<Spinner>();
        o.AddComponent<Idle>();
    }
    // Run before the timed loop, so that the first frame's one-off work stays out of the figure.
    world.Frame(1.0 / 60);  // start-up
    for (auto _ : state) world.Frame(1.0 / 60);
}
BENCHMARK(BM_FrameWith1000Behaviours);

void BM_CreateAndDestroy30ObjectTree(benchmark::State& state) {
    World world;
    Template tree{"Tree", [](GameObject& root) {
                      World& w = root.world();
                      // Five branches with five leaves each make 5 + 25 = 30 objects below the
                      // root.
                      for (int branch = 0; branch < 5; ++branch) {
                          GameObject& b = w.CreateObject("Branch", &root);
                          b.AddComponent<Idle>();
                          for (int leaf = 0; leaf < 5; ++leaf) w.CreateObject("Leaf", &b).transform().SetLocalPosition({0, 1, 0});
                      }
                  }};
    for (auto _ : state) {
        GameObject& made = world.Create(tree, {1, 0, 5}, Quat::Identity());
        world.Destroy(made);
        // The frame belongs to the measured cycle, so any work that Destroy leaves to it is timed
        // too.
        world.Frame(1.0 / 60);
    }
}
BENCHMARK(BM_CreateAndDestroy30ObjectTree);

}  // namespace
}  // namespace qv
