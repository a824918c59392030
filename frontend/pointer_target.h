#pragma once
// Whoever may claim a press before it becomes a touch: the UI claims presses
// that begin on an interactable widget, so tapping a button is not a swipe.

#include "platform/math.h"

namespace qv {

class PointerTarget {
public:
    virtual ~PointerTarget() = default;
    // A press began at a pixel position (y up); true when it is claimed.
    virtual bool PointerDown(int pointerId, Vec2 position) = 0;
    // Moves and the release of a claimed press.
    virtual void PointerMove(int pointerId, Vec2 position) = 0;
    virtual void PointerUp(int pointerId, Vec2 position) = 0;
};

}  // namespace qv
