#pragma once
// SDL events to the engine's input: mouse drags and fingers become touches
// (unless the UI claims the press), arrows and WASD the named buttons, Space
// "Tap", B, M and T their keys, Escape "escape" and "Pause", Tab, Shift and Enter the menu
// focus keys "tab", "shift" and "return" (a gamepad's A and B: "return" and "escape"), Q/E and a gamepad's
// left stick the accelerometer's x, the d-pad the named buttons.

#include <SDL2/SDL.h>

#include <map>
#include <set>

#include "frontend/pointer_target.h"
#include "frontend/touch_tracker.h"
#include "platform/input.h"

namespace qv {

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Pixel size of the drawable and of the window in points; positions are scaled between them.
    void SetSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight);
    // Handles one event. F3 sets toggledFps.
    void Handle(const SDL_Event& event, Input& input, PointerTarget& ui);
    // Feeds the touches of this frame and the tilt when it changed; call once per frame before the world's frame.
    void FeedFrame(Input& input);
    // F3 went down since the last call.
    bool TakeFpsToggle();

    // A pointer's press, move and release in pixels (y up), as the mouse and
    // fingers give them: the UI may claim the press, otherwise it is a touch.
    // Pointer ids are the caller's; scripted replays use their own range.
    void Press(int pointer, Vec2 position, PointerTarget& ui);
    void Move(int pointer, Vec2 position, PointerTarget& ui);
    void Release(int pointer, Vec2 position, PointerTarget& ui);
    void Cancel(int pointer);

private:
    Vec2 FromWindow(int x, int y) const;
    Vec2 FromFinger(float x, float y) const;
    void Key(SDL_Keycode key, bool down, Input& input);
    void ControllerButton(int button, bool down, Input& input);
    float Tilt() const;

    TouchTracker touches_;
    // Pointers (mouse = -1, fingers by SDL id) to the touch id they drive, or claimed by the UI.
    std::map<int, int> pointerToTouch_;
    std::set<int> claimedByUi_;
    int drawableWidth_ = 1, drawableHeight_ = 1, windowWidth_ = 1, windowHeight_ = 1;
    float keyboardTilt_ = 0;  // -1, 0 or +1 from Q and E
    float stickTilt_ = 0;
    float fedTilt_ = 0;
    bool qHeld_ = false, eHeld_ = false;
    bool fpsToggled_ = false;
    std::map<int, SDL_GameController*> controllers_;
};

}  // namespace qv
