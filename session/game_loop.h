#pragma once
// The game's one outer loop, for window mode and headless runs alike: each
// frame it takes the device's input, the script's and the autopilot's, in
// that order, feeds the touches, passes the sound on, runs the world's frame
// and lets the front end show it.

#include <functional>
#include <memory>

namespace qv {

class World;
class FrontEnd;
class InputScript;
class InputRecorder;

struct LoopSettings {
    // Replayed at game time through the same pointer path as the devices; nullptr for none.
    const InputScript* script = nullptr;
    // Records every frame's length and input (the replay); nullptr for none.
    InputRecorder* recorder = nullptr;
    // Called once per frame after the script, before the frame: the autopilot's presses.
    std::function<void()> player;
    // Called at the start of each frame, before any input: the app's chores
    // (songs that finished rendering join the audio system).
    std::function<void()> chores;
    // Called after each frame (the report's running figures); true ends the loop.
    std::function<bool()> afterFrame;
    // Stop once game time reaches this many seconds; < 0 runs until the front end stops.
    double stopAtGameSeconds = -1;
    // Stop after this many frames (a paused game stops game time); < 0 for no cap.
    long long maxFrames = -1;
};

// The loop one frame at a time, for a host that calls back once a display frame (the browser,
// whose page must return to it between frames). The settings, world and front end must outlive it.
class GameLoop {
public:
    GameLoop(World& world, FrontEnd& frontEnd, const LoopSettings& settings);
    ~GameLoop();
    GameLoop(const GameLoop&) = delete;
    GameLoop& operator=(const GameLoop&) = delete;

    // Runs one frame unless a stop condition holds; false once the loop has ended (then it
    // runs no more frames).
    bool Step();
    long long frames() const { return frames_; }

private:
    struct Parts;
    World& world_;
    FrontEnd& frontEnd_;
    const LoopSettings& settings_;
    std::unique_ptr<Parts> parts_;
    long long frames_ = 0;
    double realSeconds_ = 0;
    bool ended_ = false;
};

// Runs frames until a stop condition holds; returns the number of frames run.
long long RunGameLoop(World& world, FrontEnd& frontEnd, const LoopSettings& settings);

}  // namespace qv
