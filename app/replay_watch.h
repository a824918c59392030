#pragma once
// ./play --replay FILE: a recorded session watched in the window, with pause, three speeds and a
// seek bar. Its session is the one headless re-simulation builds (ReplaySessionSetup,
// replays/replay_playback.h); worlds of it kept at checkpoints (replays/replay_checkpoints.h)
// let a seek run unseen only from the nearest one at or before the frame sought.
// Each time the replay ends, one line of JSON on stdout says what it came to beside what was
// recorded. The desktop runs it shown frame by shown frame in a loop; the browser's page runs one
// shown frame at each of its animation frames.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/replay_file.h"

namespace qv {

struct Options;
class InputScript;
class ReplayCheckpoints;
class ReplayViewer;
class ReplayWorld;
class Session;
struct PlaybackView;

// Reads and checks a replay to watch. False with the line the player sees ("bad replay: ...")
// when it is not one this game can play: short, garbled, another format, another game's.
bool ReadReplayToWatch(const std::filesystem::path& file, ReplayData& replay, std::string& message);

class ReplayWatch {
public:
    // Opens the viewer's window for the replay read from options.replayFile; nullptr with the
    // line to show and the exit code (2: a bad file or --input, 1: no window).
    static std::unique_ptr<ReplayWatch> Open(const Options& options, std::string& message, int& exitCode);
    ~ReplayWatch();
    ReplayWatch(const ReplayWatch&) = delete;
    ReplayWatch& operator=(const ReplayWatch&) = delete;

    // One shown frame: the recorded frames due, or the ended replay held; a seek attaches the
    // nearest kept world (or a new one). False once the player quit (or the replay could not be rebuilt).
    bool ShowOneFrame();
    // Sleeps off the rest of the shown frame (the desktop's loop; the page's frames pace it).
    void WaitForNextFrame();
    // Quits at the next shown frame (the browser's back gesture).
    void Quit();
    // The exit code once it quit: 0, 1 when the window or a screenshot failed, 2 for a bad file.
    int Finish();

    // The session watched now (valid until the next ShowOneFrame; nullptr once quit), the frames
    // it ran, and how it is shown.
    Session* session();
    long long frames() const;
    PlaybackView view() const;
    // The latest end's line (replay_ended, recorded, same_end, rebuilds); null until one ended.
    const nlohmann::json& endLine() const { return endLine_; }

private:
    class SoundShelf;
    ReplayWatch(ReplayData replay, std::unique_ptr<InputScript> script);
    bool Build(int64_t startFrame);
    void Ended();

    ReplayData replay_;
    nlohmann::json recorded_;
    std::unique_ptr<SoundShelf> sounds_;     // before the worlds that play its sounds
    std::unique_ptr<InputScript> script_;    // the viewer's own hands (--input); empty for none
    std::unique_ptr<ReplayViewer> viewer_;
    // After the viewer: a world goes before its front end.
    std::unique_ptr<ReplayCheckpoints> kept_;
    std::unique_ptr<ReplayWorld> shown_;
    bool holding_ = false;
    std::string endStatus_;
    nlohmann::json endLine_;
    int64_t rebuilds_ = 0;
    int exitCode_ = 0;
};

// Watches options.replayFile until the player quits; the exit code as Finish gives it.
int WatchReplayCommand(const Options& options);

}  // namespace qv
