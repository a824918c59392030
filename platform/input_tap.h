#pragma once
// A listener on everything fed into a frame's input step: pointer presses,
// moves and releases as the pointer router gets them, and buttons, keys, tilt
// and screen size as the input model gets them. The replay recorder is one; it
// sees the devices, the script and the autopilot alike, in the order they fed.

#include <string_view>

#include "platform/math.h"

namespace qv {

class InputTap {
public:
    virtual ~InputTap() = default;

    enum class Pointer { Press, Move, Release, Cancel, CancelAll };
    // A pointer event; for CancelAll the pointer and position are 0.
    virtual void OnPointer(Pointer kind, int pointer, Vec2 position) = 0;
    enum class Name { ButtonDown, ButtonUp, KeyDown, KeyUp };
    virtual void OnName(Name kind, std::string_view name) = 0;
    virtual void OnTilt(Vec3 acceleration) = 0;
    virtual void OnScreenSize(Vec2 size) = 0;
};

}  // namespace qv
