// The game's run scene as a player meets it, headless with the autopilot:
// the whole 600 s run, and each frame's time and allocations, with the frames
// that lay, remove or start up a chunk kept apart from the others.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "app/autopilot.h"
#include "content/scenes/scenes.h"
#include "platform/world.h"
#include "common/tags.h"
#include "track/chunk_spawn_test.h"
#include "track/chunk_spawner.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Run {
    std::unique_ptr<World> world = std::make_unique<World>(1);
    Autopilot autopilot;
    explicit Run(int scene = kGamePlayScene) {
        SetUpGame(*world);
        world->LoadSceneNow(scene);
        autopilot.Attach(*world, 1);
    }
    void Frame() {
        autopilot.Think();
        world->Frame(kFrame);
    }
    // The same frame with the game's part timed alone: the autopilot stands in for a player,
    // whose thinking costs the game nothing. Returns the game's microseconds.
    double TimedGameFrame() {
        autopilot.Think();
        const auto start = std::chrono::steady_clock::now();
        world->Frame(kFrame);
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    }
};

int ChunkChanges(const World& world) {
    const ChunkSpawnTest* generator = ChunkSpawnTest::instance(world).get();
    return generator ? generator->chunksLaid + generator->chunksRemoved : 0;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t at = std::min(values.size() - 1, static_cast<size_t>(fraction * static_cast<double>(values.size())));
    return values[at];
}

// The whole process's work of `--headless --autoplay --seconds 600`, set-up included.
void BM_HeadlessRun600s(benchmark::State& state) {
    for (auto _ : state) {
        Run run;
        for (int frame = 0; frame < 600 * 60; ++frame) run.Frame();
        benchmark::DoNotOptimize(run.world->time().time());
    }
}
BENCHMARK(BM_HeadlessRun600s)->Unit(benchmark::kMillisecond)->Iterations(3);

// Per-frame time and allocations over 120 s after a 10 s warm-up. A chunk
// frame lays or removes a chunk, or is the frame after (where the new chunk
// starts up), or builds objects.
void BM_RunFrameDistribution(benchmark::State& state) {
    std::vector<double> chunkUs, otherUs, chunkAllocs, otherAllocs, chunkGameUs, otherGameUs;
    double allocationsInRun = 0, chunksLaidInRun = 0;
    for (auto _ : state) {
        Run run;
        for (int frame = 0; frame < 10 * 60; ++frame) run.Frame();
        const int laidBefore = ChunkSpawnTest::instance(*run.world) ? ChunkSpawnTest::instance(*run.world)->chunksLaid : 0;
        const uint64_t allocationsBefore = bench::AllocationsSoFar();
        bool previousChanged = false;
        for (int frame = 0; frame < 120 * 60; ++frame) {
            const int changesBefore = ChunkChanges(*run.world);
            const uint64_t madeBefore = run.world->objectsMade();
            const uint64_t allocsBefore = bench::AllocationsSoFar();
            const auto start = std::chrono::steady_clock::now();
            const double gameUs = run.TimedGameFrame();
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            const double allocs = static_cast<double>(bench::AllocationsSoFar() - allocsBefore);
            const bool changed = ChunkChanges(*run.world) != changesBefore;
            const bool chunkFrame = changed || previousChanged || run.world->objectsMade() != madeBefore;
            previousChanged = changed;
            (chunkFrame ? chunkUs : otherUs).push_back(us);
            (chunkFrame ? chunkGameUs : otherGameUs).push_back(gameUs);
            (chunkFrame ? chunkAllocs : otherAllocs).push_back(allocs);
        }
        allocationsInRun = static_cast<double>(bench::AllocationsSoFar() - allocationsBefore);
        chunksLaidInRun = ChunkSpawnTest::instance(*run.world) ? ChunkSpawnTest::instance(*run.world)->chunksLaid - laidBefore : 0;
    }
    state.counters["chunk_frame_p50_us"] = Percentile(chunkUs, 0.5);
    state.counters["chunk_frame_p99_us"] = Percentile(chunkUs, 0.99);
    state.counters["other_frame_p50_us"] = Percentile(otherUs, 0.5);
    state.counters["other_frame_p99_us"] = Percentile(otherUs, 0.99);
    // The game's frame alone, without the autopilot's thinking before it.
    state.counters["chunk_game_frame_p50_us"] = Percentile(chunkGameUs, 0.5);
    state.counters["chunk_game_frame_p99_us"] = Percentile(chunkGameUs, 0.99);
    state.counters["other_game_frame_p99_us"] = Percentile(otherGameUs, 0.99);
    state.counters["other_frame_allocs_p50"] = Percentile(otherAllocs, 0.5);
    state.counters["other_frame_allocs_p99"] = Percentile(otherAllocs, 0.99);
    state.counters["other_frame_allocs_max"] = Percentile(otherAllocs, 1.0);
    // Each chunk laid is, in the steady run, also one removed.
    state.counters["allocs_per_chunk"] = chunksLaidInRun > 0 ? allocationsInRun / chunksLaidInRun : 0;
    state.counters["chunk_frames"] = static_cast<double>(chunkUs.size());
}
BENCHMARK(BM_RunFrameDistribution)->Unit(benchmark::kMillisecond)->Iterations(1);

// The pooled spawner (scene PooledRun) against the creating generator (the
// run scene GamePlay) over the same distance run by the autopilot: the whole
// run's time, chunks laid, and allocations per chunk laid after the first
// 10 s (the pools and the recycled storage are built by then).
void BM_TrackOverTheSameDistance(benchmark::State& state) {
    const bool pooled = state.range(0) == 1;
    constexpr float kDistance = 6000;  // world units the runner covers
    constexpr float kLongestStep = 10;  // a larger jump is a world shift or a knock-back, not running
    double chunks = 0, allocsPerChunk = 0, seconds = 0;
    for (auto _ : state) {
        Run run(pooled ? kPooledRunScene : kGamePlayScene);
        auto laid = [&world = *run.world] {
            if (ChunkSpawner* spawner = ChunkSpawner::instance(world).get()) return spawner->chunksLaid;
            return ChunkSpawnTest::instance(world) ? ChunkSpawnTest::instance(world)->chunksLaid : 0;
        };
        float distance = 0;
        Vec3 last;
        bool haveLast = false;
        int frame = 0, laidAtWarmUp = -1;
        uint64_t allocationsAtWarmUp = 0;
        for (; distance < kDistance && frame < 3600 * 60; ++frame) {
            if (frame == 10 * 60) laidAtWarmUp = laid(), allocationsAtWarmUp = bench::AllocationsSoFar();
            run.Frame();
            GameObject* player = run.world->FindWithTag(tag::kPlayer);
            if (!player) continue;
            const Vec3 at = player->transform().position();
            if (haveLast && Distance(at, last) < kLongestStep) distance += Distance(at, last);
            last = at;
            haveLast = true;
        }
        const int laidAfterWarmUp = laid() - laidAtWarmUp;
        chunks = laid();
        allocsPerChunk = laidAtWarmUp >= 0 && laidAfterWarmUp > 0
                             ? static_cast<double>(bench::AllocationsSoFar() - allocationsAtWarmUp) / laidAfterWarmUp
                             : 0;
        seconds = frame * kFrame;
    }
    state.counters["chunks_laid"] = chunks;
    state.counters["allocs_per_chunk"] = allocsPerChunk;
    state.counters["game_seconds"] = seconds;
}
BENCHMARK(BM_TrackOverTheSameDistance)->ArgName("pooled")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace qv
