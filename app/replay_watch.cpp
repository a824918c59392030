#include "app/replay_watch.h"

// Only a build with a window can watch.
#ifdef QV_WINDOW

#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/options.h"
#include "content/sounds/sound_synth.h"
#include "frontend/replay_viewer.h"
#include "platform/input_script.h"
#include "platform/replay_file.h"
#include "replays/replay_playback.h"
#include "replays/replay_recording.h"
#include "session/session.h"

namespace qv {

namespace {

// The songs are rendered once for the whole viewing; every world built gets those ready so far.
class SongShelf {
public:
    void Stock(AudioSystem& audio) {
        if (!complete_) complete_ = synthesis_.AddFinished(ready_);
        for (const std::string& name : names_)
            if (!audio.FindClip(name))
                if (ClipRef clip = ready_.FindClip(name)) audio.AddClip(std::move(clip));
    }

private:
    SongSynthesis synthesis_{GameSongs()};
    AudioSystem ready_;
    std::vector<std::string> names_ = SynthesizedSongNames();
    bool complete_ = false;
};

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
    std::unique_ptr<ReplayViewer> viewer =
        OpenReplayViewer(ViewerOptions(options, replay, options.inputFile.empty() ? nullptr : &script), error);
    if (!viewer) {
        std::cerr << "quorvane: " << error << "\n";
        return 1;
    }

    const nlohmann::json recorded = RecordedResults(replay);
    SongShelf songs;
    int64_t startFrame = 0;
    int rebuilds = 0;
    for (;;) {
        SessionError failed;
        const std::unique_ptr<Session> session =
            BuildSession(ReplaySessionSetup(replay, LogEcho::WarningsAndErrors), nullptr, failed);
        if (!session) {
            std::cerr << "quorvane: bad replay: " << failed.message << "\n";
            return 2;
        }
        World& world = session->world();
        viewer->Attach(world, *session->feed(), startFrame);
        LoopSettings loop;
        loop.chores = [&] { songs.Stock(world.audio()); };
        session->Run(*viewer, loop);
        if (viewer->stop() == ReplayViewer::Stop::Quit) break;
        if (viewer->stop() == ReplayViewer::Stop::Rebuild) {
            startFrame = viewer->rebuildFrame();
            ++rebuilds;
            continue;
        }
        // The recording ran out (or the session's own Quit ended it, as it ended the recording).
        nlohmann::json results = ReplayResults(world, session->figures());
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
