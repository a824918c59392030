#pragma once
// A listener on everything fed into a frame's input step: pointer presses,
// moves and releases as the pointer router gets them, and buttons, keys, tilt
// and screen size as the input model gets them, and the widget actions queued
// directly (not by a pointer) as the input phase runs them. The replay recorder
// is one; it sees the devices, the script and the autopilot alike, in the order
// they fed.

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
    // A widget action that ran at the input phase, naming the widget by its object path
    // ("RunScreens/GameOverPanel/PlayAgain"); value is the slider's, 0 for the others.
    enum class Widget { Click, Flip, SetValue };
    virtual void OnWidget(Widget kind, std::string_view path, float value) = 0;
};

}  // namespace qv
