// What the flight recorder costs a run: the same 60 s autopiloted run with it off and on (the
// difference is the per-frame capture), one blended picture of the film as the window asks for
// it each frame of the loss replay, and switching it on (the window does, before its first frame).

#include <benchmark/benchmark.h>

#include "app/autopilot.h"
#include "content/scenes/scenes.h"
#include "platform/world.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

// The run scene played by the autopilot for this many frames.
void PlayRun(World& world, int frames, bool recording) {
    if (recording) world.flightRecorder().Enable();
    SetUpGame(world);
    world.LoadSceneNow(kGamePlayScene);
    Autopilot autopilot;
    autopilot.Attach(world, 1);
    for (int frame = 0; frame < frames; ++frame) {
        autopilot.Think();
        world.Frame(kFrame);
    }
}

void BM_Run60sWithTheRecorder(benchmark::State& state) {
    for (auto _ : state) {
        World world(1);
        PlayRun(world, 60 * 60, state.range(0) != 0);
        benchmark::DoNotOptimize(world.flightRecorder().frameCount());
    }
}
BENCHMARK(BM_Run60sWithTheRecorder)->ArgName("recording")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EnableTheRecorder(benchmark::State& state) {
    for (auto _ : state) {
        FlightRecorder recorder;
        recorder.Enable();
        benchmark::DoNotOptimize(recorder.enabled());
    }
}
BENCHMARK(BM_EnableTheRecorder)->Unit(benchmark::kMillisecond);

void BM_FilmPicture(benchmark::State& state) {
    World world(1);
    PlayRun(world, 20 * 60, true);
    FlightRecorder& recorder = world.flightRecorder();
    const Collider* any = world.physics().colliders().empty() ? nullptr : world.physics().colliders().front();
    if (!any) {
        state.SkipWithError("the run has no collider to mark");
        return;
    }
    recorder.MarkFinalHit(world, *any);
    FilmPicture picture;
    double at = 0;
    for (auto _ : state) {
        // Between two recorded frames, so every placement is blended.
        recorder.Picture(at + 0.5 * kFrame, picture);
        at = at > 4.5 ? 0 : at + 0.37;
        benchmark::DoNotOptimize(picture.meshes.data());
    }
    state.counters["meshes"] = static_cast<double>(picture.meshes.size());
}
BENCHMARK(BM_FilmPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
