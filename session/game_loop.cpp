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
    if (settings.maxFrames >= 0 && frames >= settings.maxFrames) return true;
    if (world.quitRequested()) return true;  // the game's own Quit button
    return settings.stopAtGameSeconds >= 0 &&
           GameTimeReached(world.time().time(), settings.stopAtGameSeconds, frameSeconds);
}

}  // namespace

long long RunGameLoop(World& world, FrontEnd& frontEnd, const LoopSettings& settings) {
    const InputScript noScript;
    ScriptReplay replay(settings.script ? *settings.script : noScript);
    PointerRouter pointers(world);
    if (settings.recorder) {
        world.input().SetTap(settings.recorder);
        pointers.SetTap(settings.recorder);
        world.widgetActions().SetTap(settings.recorder);
    }
    long long frames = 0;
    double realSeconds = 0;
    while (!StopDue(world, settings, frames, realSeconds) && frontEnd.BeginFrame(realSeconds)) {
        if (settings.recorder) settings.recorder->BeginFrame(realSeconds);
        if (settings.chores) settings.chores();
        // The player's hands, in this order in every mode: the devices, the
        // script at this frame's game time, then the autopilot.
        frontEnd.GatherInput(world.input(), pointers);
        replay.ApplyDue(world.time().time(), pointers, world.input());
        if (settings.player) settings.player();
        pointers.FeedFrame(world.input());
        frontEnd.PlayAudio(world.audio());

        world.Frame(realSeconds);
        ++frames;
        if (settings.afterFrame && settings.afterFrame()) break;
        if (!frontEnd.EndFrame()) break;
    }
    world.input().SetTap(nullptr);
    world.widgetActions().SetTap(nullptr);
    return frames;
}

}  // namespace qv
