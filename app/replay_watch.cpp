#include "app/replay_watch.h"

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

// The sounds are made once for the whole viewing and shared by every world built for it: the
// effects at once, the songs as they finish rendering. Worlds are built on a worker's thread
// too (the kept ones), so the shelf is read under a lock.
class SoundShelf {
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

// Kept worlds are built on a few threads beside the shown one, so that they are all in within
// a second or so of opening; where there are no threads, one at a time in slices.
std::vector<std::unique_ptr<BackgroundWorker>> CheckpointBuilders() {
    constexpr unsigned kMostBuilders = 3;
    const unsigned count = kHasThreads ? std::clamp(std::thread::hardware_concurrency() / 2, 1u, kMostBuilders) : 1;
    std::vector<std::unique_ptr<BackgroundWorker>> builders;
    for (unsigned i = 0; i < count; ++i) builders.push_back(MakeBackgroundWorker());
    return builders;
}

nlohmann::json RecordedResults(const ReplayData& replay) {
    const auto found = replay.header.find("results");
    return found != replay.header.end() && found->is_object() ? *found : nlohmann::json::object();
}

std::string EndStatus(const nlohmann::json& results, const nlohmann::json& recorded, bool same) {
    std::string text = "Replay ended: score " + results["shown_score"].dump();
    if (recorded.contains("shown_score")) text += ", recorded " + recorded["shown_score"].dump();
    text += same ? ", the same end" : recorded.empty() ? "; nothing recorded to compare" : "; NOT the recorded end";
    return text;
}

ReplayViewerOptions ViewerOptions(const Options& options, const ReplayData& replay, const InputScript* script) {
    ReplayViewerOptions viewer;
    // As big as the screen it was played on, unless asked otherwise (the viewer fits it to the display).
    const nlohmann::json& screen = replay.header["screen"];
    viewer.width = options.sizeGiven ? options.width : static_cast<int>(screen[0].get<double>());
    viewer.height = options.sizeGiven ? options.height : static_cast<int>(screen[1].get<double>());
    viewer.fitToDisplay = !options.sizeGiven;
    viewer.vsync = options.vsync;
    viewer.maxFps = options.maxFps;
    viewer.script = script;
    viewer.quitAtEnd = options.quitAtEnd;
    viewer.screenshotPath = options.screenshot;
    viewer.screenshotAt = options.screenshotAt;
    viewer.caption = "Replay, seed " + replay.header["seed"].dump();
    return viewer;
}

}  // namespace

int WatchReplayCommand(const Options& options) {
    ReplayData replay;
    std::string error;
    if (!ReadReplayFile(options.replayFile, replay, error) || !CheckReplayHeader(replay, error)) {
        std::cerr << "quorvane: bad replay: " << error << "\n";
        return 2;
    }
    InputScript script;
    if (!options.inputFile.empty() &&
        (!CheckReadableFile(options.inputFile, error) || !script.Load(options.inputFile, error))) {
        std::cerr << "quorvane: --input " << error << "\n";
        return 2;
    }
    // The kept worlds start building before the window opens: a seek soon after may need them.
    SoundShelf sounds;
    const uint64_t seed = replay.header["seed"].get<uint64_t>();
    ReplayCheckpoints kept(replay, [&sounds, seed] { return sounds.MakeWorld(seed); }, CheckpointBuilders());
    kept.Poll();
    std::unique_ptr<ReplayViewer> viewer =
        OpenReplayViewer(ViewerOptions(options, replay, options.inputFile.empty() ? nullptr : &script), error);
    if (!viewer) {
        std::cerr << "quorvane: " << error << "\n";
        return 1;
    }

    const nlohmann::json recorded = RecordedResults(replay);
    viewer->SetSeekHelp({[&kept](int64_t frame) { return kept.KeptAtOrBefore(frame); }, [&kept] { kept.Poll(); }});
    int64_t startFrame = 0;
    int rebuilds = 0;
    for (;;) {
        SessionError failed;
        // The kept world nearest the frame sought, or a new one at the start.
        const std::unique_ptr<ReplayWorld> shown = kept.TakeNearest(startFrame, failed);
        if (!shown) {
            std::cerr << "quorvane: bad replay: " << failed.message << "\n";
            return 2;
        }
        World& world = shown->world();
        world.log().SetEchoFrom(LogLevel::Warning);
        viewer->Attach(world, shown->feed(), startFrame);
        shown->Show(*viewer, [&] { sounds.Stock(world.audio()); });
        if (viewer->stop() == ReplayViewer::Stop::Quit) break;
        if (viewer->stop() == ReplayViewer::Stop::Rebuild) {
            startFrame = viewer->rebuildFrame();
            ++rebuilds;
            continue;
        }
        // The recording ran out (or the session's own Quit ended it, as it ended the recording).
        nlohmann::json results = ReplayResults(world, shown->session().figures());
        const bool same = ResultsMatch(recorded, results);
        nlohmann::json line = {{"replay_ended", results}, {"recorded", recorded}, {"same_end", same},
                               {"rebuilds", rebuilds}};
        std::cout << line.dump() << std::endl;
        if (!viewer->HoldAtEnd(EndStatus(results, recorded, same))) break;
        startFrame = viewer->rebuildFrame();
        ++rebuilds;
    }
    return viewer->Finish();
}

}  // namespace qv

#endif  // QV_WINDOW
