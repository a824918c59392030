#pragma once
// The swipe detector: turns finished touches, and the named buttons "Left",
// "Right", "Up", "Down" and "Tap", into five events. Sits on the runner.

#include <cstdint>

#include "common/swipe_events.h"
#include "platform/math.h"
#include "platform/object.h"

namespace qv {

class PlayerMovement;

class InputManager : public SwipeEvents {
public:
    float swipeThreshold = 40;  // screen pixels; shorter travel also fires the tap
    float timeThreshold = 0.3f;  // seconds of device time; longer touches are no gesture
    // Shorter travel (screen pixels) is a tap, not a swipe; 0: any travel is a swipe.
    float minSwipeTravel = 0;
    // Tap mode: a touch too short to be a swipe picks its action by where it began: the left
    // or right third changes lane (or turns), the middle's top half jumps, its bottom half slides.
    bool tapMode = false;
    // The five events (onSwipeLeft, onSwipeRight, onSwipeUp, onSwipeDown, onTap) come from SwipeEvents.

    // Start-up: binds the five events to the runner's operations, when there is a runner.
    void OnStart() override;
    // Per frame (only while enabled): judges ended touches and pressed buttons.
    void OnFrame() override;

    // Which event a finished touch fires by its angle, for a start-minus-end delta.
    enum class Swipe { None, Up, Right, Down, Left };
    // Angle in degrees in (0, 360] of a start-minus-end delta, as the bands read it.
    static float SwipeAngle(const Vec2& delta);
    // The swipe of a start-minus-end delta; None for a touch that did not move.
    static Swipe SwipeFor(const Vec2& delta);

private:
    void CheckSwipe();
    // The action of a tap in tap mode, by the screen region of its start.
    Swipe TapRegion(const Vec2& at) const;
    void Fire(Swipe swipe);

    Vec2 _fingerDown;
    uint64_t _fingerDownTime = 0;  // device clock ticks
    Vec2 _fingerUp;
    uint64_t _fingerUpTime = 0;
};

// Binds the detector's events to the runner's swipe operations. The runner is
// held by a weak handle, so a detector that outlives it fires into nothing.
void ConnectInputToRunner(InputManager& input, PlayerMovement& runner);

}  // namespace qv
