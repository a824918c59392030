#pragma once
// Window mode: an SDL2 window with an OpenGL 3.3 core context that runs the
// world, draws it, feeds it mouse, touch, keyboard and gamepad input, and
// plays its sound. The app builds the world and loads the first scene, then
// hands it here.

#include <functional>
#include <string>

namespace qv {

class World;

struct WindowOptions {
    int width = 1280;                 // window size in screen points
    int height = 720;
    bool vsync = true;                // false: present as fast as frames are made (for measuring)
    // Frames a second at most: vsync is missing on some drivers and on virtual displays, and an
    // uncapped loop would take every core. A paused game draws at kPausedFps.
    double maxFps = 60;
    std::string inputScript;          // path of a scripted input file ("" for none)
    std::string screenshotPath;       // PNG written after the frame whose game time reaches screenshotAt
    double screenshotAt = -1;         // game seconds; < 0 for no screenshot
    // When set, the screenshot waits for this to hold (checked after each frame) instead of
    // for screenshotAt, and the game keeps running afterwards when quitAfterSeconds is set.
    std::function<bool()> screenshotWhen;
    std::string frameTimesFile;       // per-frame milliseconds, one a line, written at the end ("" for none)
    double quitAfterSeconds = -1;     // quit once game time reaches this; < 0 runs until closed
    bool showFps = false;             // frame-rate overlay at start (F3 toggles it)
    bool audio = true;                // false: no sound device
    // Called once per frame after input is fed, before the world's frame: the
    // app's autopilot thinks here when autoplay is on.
    std::function<void()> beforeFrame;
    bool autoplay = false;            // an autopilot plays: the overlay says so
    std::string title = "Quorvane";
};

// True when a window can be opened here; otherwise false with a one-line
// reason in error (no DISPLAY or WAYLAND_DISPLAY, or SDL's video fails).
bool DisplayAvailable(std::string& error);

// Runs the world in a window until the player closes it, the screenshot is
// written or quitAfterSeconds passes. Returns the process exit code: 0 on a
// normal end, 1 when the window, GL context, script or screenshot failed
// (the reason is in the world's log and on stderr).
int RunWindow(World& world, const WindowOptions& options);

}  // namespace qv
