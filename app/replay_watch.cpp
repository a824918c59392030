#include "app/replay_watch.h"

#include "platform/input_script.h"
#include "replays/replay_playback.h"

namespace qv {

bool ReadReplayToWatch(const std::filesystem::path& file, ReplayData& replay, std::string& message) {
    std::string error;
    if (ReadReplayFile(file, replay, error) && CheckReplayHeader(replay, error)) return true;
    message = "bad replay: " + error;
    return false;
}

}  // namespace qv

// Only a build with a window can watch.
#ifdef QV_WINDOW

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "content/sounds/sound_synth.h"
#include "frontend/replay_viewer.h"
#include "platform/input_script.h"
#include "platform/replay_file.h"
#include "platform/log.h"
#include "platform/threads.h"
#include "replays/replay_checkpoints.h"
#include "replays/replay_playback.h"
#include "replays/replay_recording.h"
#include "replays/replay_world.h"
#include "session/background_work.h"
#include "session/session.h"

namespace qv {

namespace {

// Kept worlds are built on a few threads beside the shown one, so that they are all in within
// a second or so of opening; where there are no threads, one at a time in slices.
std::vector<std::unique_ptr<BackgroundWorker>> CheckpointBuilders() {
    constexpr unsigned kMostBuilders = 3;
    const unsigned count = kHasThreads ? std::clamp(std::thread::hardware_concurrency() / 2, 1u, kMostBuilders) : 1;
    std::vector<std::unique_ptr<BackgroundWorker>> builders;
    for (unsigned i = 0; i < count; ++i) builders.push_back(MakeBackgroundWorker());
    return builders;
}

// An empty object means nothing usable was recorded; EndStatus relies on that to tell this from a
// different ending.
nlohmann::json RecordedResults(const ReplayData& replay) {
    const auto found = replay.header.find("results");
    return found != replay.header.end() && found->is_object() ? *found : nlohmann::json::object();
}

std::string EndStatus(const nlohmann::json& results, const nlohmann::json& recorded, bool same) {
    std::string text = "Replay ended: score " + results["shown_score"].dump();
    if (recorded.contains("shown_score")) text += ", recorded " + recorded["shown_score"].dump();
    // Without recorded results the comparison also comes out false, so emptiness is tested before
    // a different end is claimed.
    text += same ? ", the same end" : recorded.empty() ? "; nothing recorded to compare" : "; NOT the recorded end";
    return text;
}

ReplayViewerOptions ViewerOptions(const Options& options, const ReplayData& replay, const InputScript* script) {
    ReplayViewerOptions viewer;
    // As big as the screen it was played on, unless asked otherwise (the viewer fits it to the display).
    const nlohmann::json& screen = replay.header["screen"];
    // Recorded sides may be fractional and are cut to whole pixels: 1280.5 gives 1280.
    // CheckReplayHeader has made sure that both are numbers of at least 1.
    viewer.width = options.sizeGiven ? options.width : static_cast<int>(screen[0].get<double>());
    viewer.height = options.sizeGiven ? options.height : static_cast<int>(screen[1].get<double>());
    viewer.fitToDisplay = !options.sizeGiven;
    viewer.vsync = options.vsync;
    viewer.maxFps = options.maxFps;
    // Just a pointer: the caller's script has to outlive the viewer, and null means there is none.
    viewer.script = script;
    viewer.quitAtEnd = options.quitAtEnd;
    viewer.screenshotPath = options.screenshot;
    viewer.screenshotAt = options.screenshotAt;
    viewer.caption = "Replay, seed " + replay.header["seed"].dump();
    return viewer;
}

}  // namespace

// The sounds are made once for the whole viewing and shared by every world built for it: the
// effects at once, the songs as they finish rendering. Worlds are built on a worker's thread
// too (the kept ones), so the shelf is read under a lock.
class ReplayWatch::SoundShelf {
public:
    SoundShelf() {
        for (const std::string& name : SynthesizedEffectNames()) effects_.push_back(SynthesizeClip(name));
    }
    // A world to build a replay session on, with the sounds made so far. Any thread.
    std::unique_ptr<World> MakeWorld(uint64_t seed) {
        // Made silent and given the shared sounds before any object can have found a clip.
        std::unique_ptr<World> world = MakeSessionWorld(seed, LogEcho::Nothing, ClipSound::LengthOnly);
        for (const ClipRef& clip : effects_) world->audio().AddClip(clip);
        Stock(world->audio());
        return world;
    }
    // Gives audio the songs finished so far that it lacks. Any thread.
    void Stock(AudioSystem& audio) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!complete_) complete_ = synthesis_.AddFinished(ready_);
        for (const std::string& name : names_)
            if (!audio.FindClip(name))
                if (ClipRef clip = ready_.FindClip(name)) audio.AddClip(std::move(clip));
    }

private:
    std::vector<ClipRef> effects_;  // made before any world, then only read
    std::mutex mutex_;
    SongSynthesis synthesis_{GameSongs()};
    AudioSystem ready_;
    std::vector<std::string> names_ = SynthesizedSongNames();
    bool complete_ = false;
};

std::unique_ptr<ReplayWatch> ReplayWatch::Open(const Options& options, std::string& message, int& exitCode) {
    exitCode = 2;
    ReplayData replay;
    if (!ReadReplayToWatch(options.replayFile, replay, message)) return nullptr;
    std::unique_ptr<InputScript> script;
    std::string error;
    if (!options.inputFile.empty()) {
        script = std::make_unique<InputScript>();
        if (!CheckReadableFile(options.inputFile, error) || !script->Load(options.inputFile, error)) {
            message = "--input " + error;
            return nullptr;
        }
    }
    std::unique_ptr<ReplayWatch> watch(new ReplayWatch(std::move(replay), std::move(script)));
    // The kept worlds start building before the window opens: a seek soon after may need them.
    watch->kept_->Poll();
    watch->viewer_ =
        OpenReplayViewer(ViewerOptions(options, watch->replay_, watch->script_.get()), error);
    if (!watch->viewer_) {
        exitCode = 1;
        message = error;
        return nullptr;
    }
    ReplayCheckpoints& kept = *watch->kept_;
    watch->viewer_->SetSeekHelp(
        {[&kept](int64_t frame) { return kept.KeptAtOrBefore(frame); }, [&kept] { kept.Poll(); }});
    if (!watch->Build(0)) {
        message = watch->endStatus_;
        return nullptr;
    }
    exitCode = 0;
    return watch;
}

ReplayWatch::ReplayWatch(ReplayData replay, std::unique_ptr<InputScript> script)
    : replay_(std::move(replay)),
      recorded_(RecordedResults(replay_)),
      sounds_(std::make_unique<SoundShelf>()),
      script_(std::move(script)) {
    const uint64_t seed = replay_.header["seed"].get<uint64_t>();
    kept_ = std::make_unique<ReplayCheckpoints>(
        replay_, [shelf = sounds_.get(), seed] { return shelf->MakeWorld(seed); }, CheckpointBuilders());
}

ReplayWatch::~ReplayWatch() = default;

Session* ReplayWatch::session() { return shown_ ? &shown_->session() : nullptr; }

// The kept world nearest the frame sought, or a new one at the start, shown from there on.
bool ReplayWatch::Build(int64_t startFrame) {
    shown_.reset();  // the old world goes before the next one is shown
    SessionError failed;
    shown_ = kept_->TakeNearest(startFrame, failed);
    if (!shown_) {
        endStatus_ = "bad replay: " + failed.message;
        exitCode_ = 2;
        return false;
    }
    World& world = shown_->world();
    world.log().SetEchoFrom(LogLevel::Warning);
    viewer_->Attach(world, shown_->feed(), startFrame);
    shown_->ShowOn(*viewer_, [this, &world] { sounds_->Stock(world.audio()); });
    holding_ = false;
    return true;
}

// The recording ran out (or the session's own Quit ended it, as it ended the recording).
void ReplayWatch::Ended() {
    nlohmann::json results = ReplayResults(shown_->world(), shown_->session().figures());
    const bool same = ResultsMatch(recorded_, results);
    endStatus_ = EndStatus(results, recorded_, same);
    endLine_ = {{"replay_ended", std::move(results)}, {"recorded", recorded_}, {"same_end", same},
                {"rebuilds", rebuilds_}};
    std::cout << endLine_.dump() << std::endl;
    holding_ = true;
}

bool ReplayWatch::ShowOneFrame() {
    if (!shown_) return false;
    ReplayViewer::Stop stop = ReplayViewer::Stop::None;
    if (holding_) {
        stop = viewer_->HoldOneFrame(endStatus_);
        if (stop == ReplayViewer::Stop::None) return true;
    } else {
        if (viewer_->ShowOneFrame([this] { return shown_->StepShown(); })) return true;
        stop = viewer_->stop();
        if (stop != ReplayViewer::Stop::Quit && stop != ReplayViewer::Stop::Rebuild) {
            Ended();
            return true;
        }
    }
    if (stop == ReplayViewer::Stop::Quit) {
        shown_.reset();
        return false;
    }
    ++rebuilds_;
    if (Build(viewer_->rebuildFrame())) return true;
    std::cerr << "quorvane: " << endStatus_ << "\n";
    return false;
}

void ReplayWatch::WaitForNextFrame() { viewer_->WaitForNextFrame(); }

void ReplayWatch::Quit() { viewer_->Quit(); }

long long ReplayWatch::frames() const { return shown_ ? shown_->frames() : 0; }

PlaybackView ReplayWatch::view() const { return viewer_->view(); }

int ReplayWatch::Finish() {
    shown_.reset();
    kept_.reset();
    const int viewerCode = viewer_->Finish();
    return exitCode_ != 0 ? exitCode_ : viewerCode;
}

int WatchReplayCommand(const Options& options) {
    std::string message;
    int exitCode = 0;
    std::unique_ptr<ReplayWatch> watch = ReplayWatch::Open(options, message, exitCode);
    if (!watch) {
        std::cerr << "quorvane: " << message << "\n";
        return exitCode;
    }
    while (watch->ShowOneFrame()) watch->WaitForNextFrame();
    return watch->Finish();
}

}  // namespace qv

#endif  // QV_WINDOW
