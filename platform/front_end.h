#pragma once
// What the game's one outer loop needs of whatever shows the game: a window
// with a player in front of it, or a headless run. The loop (session/game_loop.h)
// calls these in the same order every frame in both modes; a front end never
// runs game code itself: device input goes to the input model and to the
// pointer router, whose widget clicks run inside the next frame.

#include "platform/audio.h"
#include "platform/input.h"
#include "platform/pointer_router.h"

namespace qv {

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // Starts a frame: sets its real length in seconds. False when the player
    // closed the game (then the loop ends without running the frame).
    virtual bool BeginFrame(double& realSeconds) = 0;
    // Hands over what the devices did since the last frame: buttons, keys
    // and tilt to input, presses of mouse and fingers to pointers.
    virtual void GatherInput(Input& input, PointerRouter& pointers) = 0;
    // Passes the sound started so far to the device.
    virtual void PlayAudio(AudioSystem& audio) = 0;
    // Shows the frame just run. False to stop (the screenshot was taken or failed).
    virtual bool EndFrame() = 0;
    // Ends the run once the loop stopped: the process exit code, 0 or 1 when
    // the front end failed (it said why on stderr and in the world's log).
    virtual int Finish() = 0;
};

}  // namespace qv
