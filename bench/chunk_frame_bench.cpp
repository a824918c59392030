// Instructions of the game's frames that lay, switch on, start up or remove a chunk, counted by
// callgrind frame by frame (bench/chunk_frame_instructions.sh runs this and reads the dumps).
// Outside callgrind the benchmark only says so: wall time on a shared machine cannot show a
// few thousand instructions.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/autopilot.h"
#include "content/scenes/scenes.h"
#include "platform/world.h"
#include "track/chunk_spawn_test.h"

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define QV_HAVE_CALLGRIND 1
#endif

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

#if defined(QV_HAVE_CALLGRIND)
// What a frame did to the chunks, as the dump's name: "laid removed made startup".
std::string FrameKinds(int laid, int removed, bool madeObjects, bool afterChange) {
    std::string kinds;
    if (laid > 0) kinds += "laid,";
    if (removed > 0) kinds += "removed,";
    if (madeObjects) kinds += "made,";
    if (afterChange) kinds += "after,";
    if (kinds.empty()) kinds = "other,";
    kinds.pop_back();
    return kinds;
}
#endif

// Every chunk frame of 120 s after a 10 s warm-up (seed 1, the autopilot), and every 60th other
// frame as the baseline, each dumped alone; the autopilot's thinking is left out of the count.
void BM_ChunkFrameInstructions(benchmark::State& state) {
#if defined(QV_HAVE_CALLGRIND)
    if (!RUNNING_ON_VALGRIND) {
        state.SkipWithError("run under callgrind: bench/chunk_frame_instructions.sh");
        return;
    }
    for (auto _ : state) {
        World world(1);
        Autopilot autopilot;
        SetUpGame(world);
        world.LoadSceneNow(kGamePlayScene);
        autopilot.Attach(world, 1);
        for (int frame = 0; frame < 10 * 60; ++frame) {
            autopilot.Think();
            world.Frame(kFrame);
        }
        const ChunkSpawnTest& generator = *ChunkSpawnTest::instance(world);
        bool previousChanged = false;
        for (int frame = 0; frame < 120 * 60; ++frame) {
            autopilot.Think();
            const int laidBefore = generator.chunksLaid, removedBefore = generator.chunksRemoved;
            const uint64_t madeBefore = world.objectsMade();
            CALLGRIND_ZERO_STATS;
            CALLGRIND_TOGGLE_COLLECT;
            world.Frame(kFrame);
            CALLGRIND_TOGGLE_COLLECT;
            const int laid = generator.chunksLaid - laidBefore, removed = generator.chunksRemoved - removedBefore;
            const bool made = world.objectsMade() != madeBefore;
            const bool changed = laid > 0 || removed > 0;
            if (changed || previousChanged || made || frame % 60 == 0) {
                const std::string name =
                    "frame " + std::to_string(frame) + " " + FrameKinds(laid, removed, made, previousChanged);
                CALLGRIND_DUMP_STATS_AT(name.c_str());
            }
            previousChanged = changed;
        }
    }
#else
    state.SkipWithError("built without valgrind/callgrind.h");
#endif
}
BENCHMARK(BM_ChunkFrameInstructions)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace qv
