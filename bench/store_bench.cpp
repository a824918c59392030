// Saved progress store costs on the frame path. The file goes in $STORE_BENCH_DIR (default /tmp)
// so the same run can be pointed at a tmpfs or a real disk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/store.h"

namespace {

namespace fs = std::filesystem;

class BenchDir {
public:
    BenchDir() {
        const char* base = std::getenv("STORE_BENCH_DIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/store-bench-XXXXXX";
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    fs::path File() const { return path_ / qv::Store::kFileName; }

private:
    fs::path path_;
};

void BM_StoreRead(benchmark::State& state) {
    BenchDir dir;
    qv::Log log;
    qv::Store store(dir.File(), log);
    // A store the size of a played game's, so the lookup is not into a near-empty table.
    for (int rank = 1; rank <= 10; ++rank) store.SetInt("HighScore" + std::to_string(rank) + "score", rank);
    store.SetInt("lives", 3);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("lives"));
}
BENCHMARK(BM_StoreRead);

void BM_StoreWrite(benchmark::State& state) {
    BenchDir dir;
    qv::Log log;
    qv::Store store(dir.File(), log);
    std::int32_t distance = 0;
    for (auto _ : state) store.SetInt("Stat_DistanceRun", ++distance);
}
BENCHMARK(BM_StoreWrite);

// A long run of game-like writes (a chunk counter and wallet refreshes of eight keys), timing
// each write on its own: a frame cares about the slowest one, not the mean.
// Reading max_us on a shared machine: it is one sample and moves by milliseconds with the load.
// On a busy host the slowest writes are mostly the thread being preempted or waiting on a lock the
// checkpoint thread holds while that thread is preempted; p99.9 is the figure to compare between
// runs, and max_us only under `chrt -f 1` or on an idle machine.
void BM_StoreWriteLatency(benchmark::State& state) {
    constexpr int kWrites = 20000;
    const char* walletKeys[] = {"Shield", "Magnet", "JetPack", "revives", "pCoins", "cCoins", "MusicVolume", "SfxVolume"};
    std::vector<double> micros;
    micros.reserve(kWrites);
    for (auto _ : state) {
        BenchDir dir;
        qv::Log log;
        auto store = std::make_unique<qv::Store>(dir.File(), log);
        micros.clear();
        for (int i = 0; i < kWrites; ++i) {
            const auto start = std::chrono::steady_clock::now();
            if (i % 9 == 0) store->SetInt("Stat_DistanceRun", i);
            else store->SetInt(walletKeys[i % 9 - 1], i);
            const auto end = std::chrono::steady_clock::now();
            micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
        state.PauseTiming();  // the closing checkpoint is not a write
        store.reset();
        state.ResumeTiming();
    }
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    state.counters["p999_us"] = micros[micros.size() * 999 / 1000];
    state.counters["max_us"] = micros.back();
}
BENCHMARK(BM_StoreWriteLatency)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
