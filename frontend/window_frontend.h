#pragma once
// Window mode: an SDL2 window with an OpenGL 3.3 core context, the front end
// of the game's outer loop that draws the world, hands it mouse, touch,
// keyboard and gamepad input, and plays its sound. The app builds the world,
// loads the first scene and runs the loop over the front end opened here.

#include <memory>
#include <string>

#include "platform/front_end.h"
#include "platform/startup_trace.h"

namespace qv {

class World;

struct WindowOptions {
    int width = 1280;                 // window size in screen points
    int height = 720;
    bool vsync = true;                // false: present as fast as frames are made (for measuring)
    // Frames a second at most: vsync is missing on some drivers and on virtual displays, and an
    // uncapped loop would take every core. A paused game draws at kPausedFps.
    double maxFps = 60;
    std::string screenshotPath;       // PNG written after the frame whose game time reaches screenshotAt
    double screenshotAt = -1;         // game seconds; < 0 for no screenshot
    // When set, the screenshot waits for this to hold (checked after each frame) instead of
    // for screenshotAt.
    std::function<bool()> screenshotWhen;
    bool runOnAfterScreenshot = false;  // with screenshotWhen: the loop's own end stops the game
    std::string frameTimesFile;       // each frame's real and CPU milliseconds, written at the end ("" for none)
    bool showFps = false;             // frame-rate overlay at start (F3 toggles it)
    bool audio = true;                // false: no sound device
    bool autoplay = false;            // an autopilot plays: the overlay says so
    // A line shown over the game once, for its first noticeSeconds (saved progress that will
    // not be saved, a save set aside); "" for none.
    std::string notice;
    double noticeSeconds = 10;
    std::string title = "Quorvane";
    // Marks the window's start-up phases up to the first frame on screen; nullptr for none.
    StartupTrace* startupTrace = nullptr;
};

// SDL's video, reached once by the check that a window can open and held until the game ends:
// the window opens on the connection the check made instead of reaching the display again.
class DisplayConnection {
public:
    DisplayConnection() = default;
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // True when a window can be opened here; otherwise false with a one-line
    // reason in error (no DISPLAY or WAYLAND_DISPLAY, or SDL's video fails).
    bool Open(std::string& error);

private:
    bool held_ = false;
};

// Tells a player who started the game from a desktop, with no terminal to read, why it stops
// before its window opens: a message box titled "Quorvane". Returns at once when none can be shown.
void ShowStartError(const std::string& text);

// Opens the window, its GL context and the sound device; nullptr with the
// reason in error (and in the world's log) when the window or GL fails. The
// front end stops the loop when the player closes the window or the
// screenshot is written; Finish returns 1 when a screenshot or the frame
// times could not be written, or a screenshot asked for was never due.
std::unique_ptr<FrontEnd> OpenWindow(World& world, const WindowOptions& options, std::string& error);

}  // namespace qv
