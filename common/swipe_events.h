#pragma once
// The five gestures the runner's swipe detector fires. Declared here so that
// objects on the road can listen to the runner's swipes without the runner's
// headers; InputManager (runner/) fires them.

#include "common/input_event.h"
#include "platform/object.h"

namespace qv {

class SwipeEvents : public Behaviour {
public:
    InputEvent onSwipeLeft;
    InputEvent onSwipeRight;
    InputEvent onSwipeUp;
    InputEvent onSwipeDown;
    InputEvent onTap;
};

}  // namespace qv
