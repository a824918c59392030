/*
 * Drives the world one frame per Step. The front end supplies the frame's length, input is
 * collected in the world's input and a pointer router, and then the world runs. A recorder follows
 * along through taps set in the constructor. Once ended_ is set, later Steps return at once.
 */
#include "session/game_loop.h"

#include "platform/front_end.h"
#include "platform/input_recording.h"
#include "platform/input_script.h"
#include "platform/pointer_router.h"
#include "platform/script_replay.h"
#include "platform/time.h"
#include "platform/world.h"

namespace qv {

namespace {

bool StopDue(World& world, const LoopSettings& settings, long long frames, double frameSeconds) {
    // With maxFrames 3, the fourth Step stops here as frames is 3; with 0 no frame runs.
    if (settings.maxFrames >= 0 && frames >= settings.maxFrames) return true;
    if (world.quitRequested()) return true;  // the game's own Quit button
    return settings.stopAtGameSeconds >= 0 &&
           GameTimeReached(world.time().time(), settings.stopAtGameSeconds, frameSeconds);
}

}  // namespace

struct GameLoop::Parts {
    Parts(World& world, const InputScript* script) : replay(script ? *script : noScript), pointers(world) {}
    const InputScript noScript;  // before replay, which reads it when no script is given
    ScriptReplay replay;
    PointerRouter pointers;
};

GameLoop::GameLoop(World& world, FrontEnd& frontEnd, const LoopSettings& settings)
    : world_(world), frontEnd_(frontEnd), settings_(settings) {
    parts_ = std::make_unique<Parts>(world, settings.script);
    if (settings.recorder) {
        world.input().SetTap(settings.recorder);
        parts_->pointers.SetTap(settings.recorder);
        world.widgetActions().SetTap(settings.recorder);
    }
}

GameLoop::~GameLoop() {
    // The world outlives the loop, so its taps must not stay behind; the router's goes with
    // parts_.
    world_.input().SetTap(nullptr);
    world_.widgetActions().SetTap(nullptr);
}

bool GameLoop::Step() {
    if (ended_) return false;
    // A due stop skips BeginFrame, and StopDue sees the previous frame's length, 0 on the first
    // Step.
    if (StopDue(world_, settings_, frames_, realSeconds_) || !frontEnd_.BeginFrame(realSeconds_)) {
        ended_ = true;
        return false;
    }
    // Comes before the chores and all input, so what the taps report falls within this frame.
    if (settings_.recorder) settings_.recorder->BeginFrame(realSeconds_);
    if (settings_.chores) settings_.chores();
    // The player's hands, in this order in every mode: the devices, the
    // script at this frame's game time, then the autopilot.
    frontEnd_.GatherInput(world_.input(), parts_->pointers);
    parts_->replay.ApplyDue(world_.time().time(), parts_->pointers, world_.input());
    if (settings_.player) settings_.player();
    // Must follow the devices, script and autopilot, and come before the world's frame.
    parts_->pointers.FeedFrame(world_.input());
    frontEnd_.PlayAudio(world_.audio());

    world_.Frame(realSeconds_);
    ++frames_;
    // The frame is already counted here; when afterFrame ends the loop, EndFrame is not called for
    // it.
    if (settings_.afterFrame && settings_.afterFrame()) ended_ = true;
    else if (!frontEnd_.EndFrame()) ended_ = true;
    return !ended_;
}

long long RunGameLoop(World& world, FrontEnd& frontEnd, const LoopSettings& settings) {
    GameLoop loop(world, frontEnd, settings);
    while (loop.Step()) {
    }
    return loop.frames();
}

}  // namespace qv
