// The cost of a run's replay at its game over. On the game thread only the copy of the
// recording is made; the writer thread encodes it, writes it atomically (with its fsyncs)
// and reads the folder's other replays to prune it. The second figure is what the frame
// would wait for if the save ran on the game thread.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/input_recording.h"
#include "platform/replay_file.h"

namespace qv {
namespace {

// A window session of the given minutes at 60 frames a second: a frame time each frame, a
// swipe (press, three moves, release) every two seconds and a button now and then.
InputRecorder WindowSession(int minutes) {
    InputRecorder recorder(0);
    const int frames = minutes * 60 * 60;
    for (int frame = 0; frame < frames; ++frame) {
        double seconds = (frame % 7 == 0) ? 0.0171 : 0.0166;
        recorder.BeginFrame(seconds);
        const int phase = frame % 120;
        if (phase < 5) {
            const InputTap::Pointer kind = phase == 0   ? InputTap::Pointer::Press
                                           : phase == 4 ? InputTap::Pointer::Release
                                                        : InputTap::Pointer::Move;
            recorder.OnPointer(kind, 0, {500.0f + 60.0f * static_cast<float>(phase), 360});
        }
        if (frame % 600 == 300) recorder.OnName(InputTap::Name::ButtonDown, "Up");
    }
    return recorder;
}

const nlohmann::json kHeader = {{"game_version", "bench"}, {"seed", 1}, {"results", {{"shown_score", 100}}}};

void BM_ReplayCopyOnTheGameThread(benchmark::State& state) {
    const InputRecorder recorder = WindowSession(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ReplayData replay = ReplayFromRecorder(recorder, kHeader);
        benchmark::DoNotOptimize(replay.frames);
    }
}
BENCHMARK(BM_ReplayCopyOnTheGameThread)->ArgName("minutes")->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

void BM_ReplayWriteAndPrune(benchmark::State& state) {
    const InputRecorder recorder = WindowSession(static_cast<int>(state.range(0)));
    const ReplayData replay = ReplayFromRecorder(recorder, kHeader);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "qv-replay-save-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string error;
    // A full folder: the prune reads the ten kept ones and the best.
    for (int i = 0; i < 11; ++i)
        WriteFileAtomically(folder / ("old-" + std::to_string(i) + ".qvreplay"), EncodeReplay(replay), error);
    for (auto _ : state) {
        if (!WriteFileAtomically(folder / "new.qvreplay", EncodeReplay(replay), error)) state.SkipWithError(error.c_str());
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            ReplayData read;
            ReadReplayFile(entry.path(), read, error);
            benchmark::DoNotOptimize(read.frames);
        }
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_ReplayWriteAndPrune)->ArgName("minutes")->Arg(1)->Arg(10)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv
