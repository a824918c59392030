#pragma once
// SDL events to the engine's input: mouse drags and fingers go to the pointer
// router (a touch, unless a widget claims the press), arrows and WASD become
// the named buttons, Space "Tap", B, M, T, 1, 2 and 3 their keys, Escape
// "escape" and "Pause", Tab, Shift and Enter the menu focus keys "tab", "shift"
// and "return" (a gamepad's A and B: "return" and "escape"), Q/E and a
// gamepad's left stick the accelerometer's x, the d-pad the named buttons.

#include <SDL2/SDL.h>

#include <map>

#include "platform/input.h"
#include "platform/pointer_router.h"

namespace qv {

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Pixel size of the drawable and of the window in points; positions are scaled between them.
    void SetSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);
    // Handles one event: keys and buttons to input, mouse and fingers to pointers.
    void Handle(const SDL_Event& event, Input& input, PointerRouter& pointers);
    // Feeds the tilt when it changed; call once per frame after the events.
    void FeedTilt(Input& input);
    // F3 went down since the last call.
    bool TakeFpsToggle();

private:
    Vec2 FromWindow(int x, int y) const;
    Vec2 FromFinger(float x, float y) const;
    void Key(SDL_Keycode key, bool down, Input& input);
    void ControllerButton(int button, bool down, Input& input);
    float Tilt() const;

    int drawableWidth_ = 1, drawableHeight_ = 1, windowWidth_ = 1, windowHeight_ = 1;
    float keyboardTilt_ = 0;  // -1, 0 or +1 from Q and E
    float stickTilt_ = 0;
    float fedTilt_ = 0;
    bool qHeld_ = false, eHeld_ = false;
    bool fpsToggled_ = false;
    std::map<int, SDL_GameController*> controllers_;
};

}  // namespace qv
