#pragma once
// Watching a recorded session in a window: the front end of the game's outer loop whose frames
// and input come from the recording only (a ReplayFeed), drawn above a strip of playback
// controls (replay_controls.h) and heard through the sound device. It paces the recorded frames
// by their own lengths at the chosen speed (playback_pace.h), holds them while paused, and
// seeks: forwards by running the frames without drawing or sound, backwards (or forwards past a
// world the app keeps nearer the frame sought) by stopping the loop so that the app attaches
// another world, one it kept or a new one, with the frame to run up to.
// The window and the sound device outlive the worlds shown in them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frontend/replay_controls.h"
#include "platform/front_end.h"
#include "platform/input_script.h"
#include "platform/replay_feed.h"

namespace qv {

class World;

struct ReplayViewerOptions {
    int width = 1280;  // window size in screen points
    int height = 720;
    bool fitToDisplay = false;  // shrink the window (keeping its shape) to fit the display
    bool vsync = true;
    double maxFps = 60;  // shown frames a second at most
    bool audio = true;
    // The viewer's own hands for tests and demonstrations: touches work the controls, keys are
    // the controls' keys, each at its time in seconds since the window opened. nullptr: none.
    const InputScript* script = nullptr;
    bool quitAtEnd = false;     // quit once the replay has ended and the script has run out
    std::string screenshotPath;  // PNG of the first shown frame at or past screenshotAt, then quit
    double screenshotAt = -1;    // recorded seconds; < 0 for no screenshot
    std::string caption;         // the status line while the replay plays
    std::string title = "Quorvane replay";
};

// What the app keeps beside the shown world for seeks.
struct SeekHelp {
    // The frame of a world the app keeps nearest at or before frame; -1 for none.
    std::function<int64_t(int64_t frame)> keptAtOrBefore;
    // Called once a shown frame on the viewer's thread (while it plays, seeks or holds the end).
    std::function<void()> tend;
};

class ReplayViewer : public FrontEnd {
public:
    // Why the loop over the attached world stopped.
    enum class Stop { None, Quit, Rebuild, Ended };

    // Shows world, fed by feed (both outlive the loop run over them), from its next frame on;
    // first runs unseen and unheard up to startFrame (0: none).
    virtual void Attach(World& world, ReplayFeed& feed, int64_t startFrame) = 0;
    // Seeks from now on ask help where to start from.
    virtual void SetSeekHelp(SeekHelp help) = 0;
    // One shown frame, for the desktop's loop and the browser's animation frame alike: runs the
    // recorded frames due by now, each through runFrame (one step of the loop over the attached
    // world; its BeginFrame lets exactly that frame through), then shows the picture and takes
    // the player's commands. False once the loop must stop: stop() says why (None: the loop
    // itself ended, as the recorded session's own Quit ends it).
    virtual bool ShowOneFrame(const std::function<bool()>& runFrame) = 0;
    // After the loop: why it stopped, and for Rebuild the frame the new world must run up to.
    virtual Stop stop() const = 0;
    virtual int64_t rebuildFrame() const = 0;
    // The replay has ended: shows its last frame with status for one shown frame and takes the
    // player's commands. None while it holds; Quit, or Rebuild to seek back or watch again (the
    // new world runs up to rebuildFrame()).
    virtual Stop HoldOneFrame(const std::string& status) = 0;
    // Sleeps off the rest of the shown frame (a paused or ended replay shows fewer). A browser
    // page skips it: its animation frames pace it.
    virtual void WaitForNextFrame() = 0;
    // Quits at the next shown frame, as Escape does (the browser's back gesture).
    virtual void Quit() = 0;
    // What the strip shows now, without its status line.
    virtual PlaybackView view() const = 0;
};

// Opens the window and the sound device; nullptr with the reason in error.
std::unique_ptr<ReplayViewer> OpenReplayViewer(const ReplayViewerOptions& options, std::string& error);

}  // namespace qv
