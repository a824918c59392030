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

#include <iostream>
#include <utility>

#include "app/options.h"
#include "content/sounds/sound_synth.h"
#include "frontend/replay_viewer.h"
#include "replays/replay_recording.h"
#include "session/session.h"

namespace qv {

namespace {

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

// The songs are rendered once for the whole viewing; every world built gets those ready so far.
struct ReplayWatch::Songs {
    void Stock(AudioSystem& audio) {
        if (!complete) complete = synthesis.AddFinished(ready);
        for (const std::string& name : names)
            if (!audio.FindClip(name))
                if (ClipRef clip = ready.FindClip(name)) audio.AddClip(std::move(clip));
    }

    SongSynthesis synthesis{GameSongs()};
    AudioSystem ready;
    std::vector<std::string> names = SynthesizedSongNames();
    bool complete = false;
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
    std::unique_ptr<ReplayViewer> viewer = OpenReplayViewer(ViewerOptions(options, replay, script.get()), error);
    if (!viewer) {
        exitCode = 1;
        message = error;
        return nullptr;
    }
    std::unique_ptr<ReplayWatch> watch(new ReplayWatch(std::move(replay), std::move(script), std::move(viewer)));
    if (!watch->Build(0)) {
        message = watch->endStatus_;
        return nullptr;
    }
    exitCode = 0;
    return watch;
}

ReplayWatch::ReplayWatch(ReplayData replay, std::unique_ptr<InputScript> script, std::unique_ptr<ReplayViewer> viewer)
    : replay_(std::move(replay)),
      recorded_(RecordedResults(replay_)),
      songs_(std::make_unique<Songs>()),
      script_(std::move(script)),
      viewer_(std::move(viewer)) {}

ReplayWatch::~ReplayWatch() = default;

bool ReplayWatch::Build(int64_t startFrame) {
    loop_ = nullptr;
    session_.reset();  // the old world goes before the new one is made
    SessionError failed;
    session_ = BuildSession(ReplaySessionSetup(replay_, LogEcho::WarningsAndErrors), nullptr, failed);
    if (!session_) {
        endStatus_ = "bad replay: " + failed.message;
        exitCode_ = 2;
        return false;
    }
    World& world = session_->world();
    viewer_->Attach(world, *session_->feed(), startFrame);
    LoopSettings loop;
    loop.chores = [this, &world] { songs_->Stock(world.audio()); };
    loop_ = &session_->StartLoop(*viewer_, std::move(loop));
    holding_ = false;
    return true;
}

// The recording ran out (or the session's own Quit ended it, as it ended the recording).
void ReplayWatch::Ended() {
    nlohmann::json results = ReplayResults(session_->world(), session_->figures());
    const bool same = ResultsMatch(recorded_, results);
    endStatus_ = EndStatus(results, recorded_, same);
    endLine_ = {{"replay_ended", std::move(results)}, {"recorded", recorded_}, {"same_end", same},
                {"rebuilds", rebuilds_}};
    std::cout << endLine_.dump() << std::endl;
    holding_ = true;
}

bool ReplayWatch::ShowOneFrame() {
    if (!session_) return false;
    ReplayViewer::Stop stop = ReplayViewer::Stop::None;
    if (holding_) {
        stop = viewer_->HoldOneFrame(endStatus_);
        if (stop == ReplayViewer::Stop::None) return true;
    } else {
        if (viewer_->ShowOneFrame([this] { return loop_->Step(); })) return true;
        stop = viewer_->stop();
        if (stop != ReplayViewer::Stop::Quit && stop != ReplayViewer::Stop::Rebuild) {
            Ended();
            return true;
        }
    }
    if (stop == ReplayViewer::Stop::Quit) {
        loop_ = nullptr;
        session_.reset();
        return false;
    }
    ++rebuilds_;
    if (Build(viewer_->rebuildFrame())) return true;
    std::cerr << "quorvane: " << endStatus_ << "\n";
    return false;
}

void ReplayWatch::WaitForNextFrame() { viewer_->WaitForNextFrame(); }

void ReplayWatch::Quit() { viewer_->Quit(); }

long long ReplayWatch::frames() const { return loop_ ? loop_->frames() : 0; }

PlaybackView ReplayWatch::view() const { return viewer_->view(); }

int ReplayWatch::Finish() {
    session_.reset();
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
