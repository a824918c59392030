#include "frontend/sdl_input.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace qv {

namespace {

// Mouse events share this one id, so a press, its moves and its release belong to the same
// pointer.
constexpr int kMousePointer = -1;
// Share of full stick travel treated as rest, so a stick that does not centre exactly gives no
// tilt.
constexpr float kStickDeadZone = 0.15f;

// Fingers by SDL id, kept clear of the mouse's -1 and the scripted pointers' range.
int FingerPointer(const SDL_TouchFingerEvent& finger) { return static_cast<int>(finger.fingerId & 0x3fffff); }

// The input model's name of a key: SDL's name in lower case with spaces as underscores ("left",
// "a", "space", "page_up"); both shifts are "shift" and both Enter keys "return". The game binds
// its actions to these names; a key SDL has no name for is left out.
std::string KeyName(SDL_Keycode key) {
    switch (key) {
        case SDLK_LSHIFT: case SDLK_RSHIFT: return "shift";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "return";
        default: break;
    }
    std::string name = SDL_GetKeyName(key);
    for (char& c : name) c = c == ' ' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A gamepad button's key name: "pad_" and SDL's name for it ("pad_a", "pad_dpleft", "pad_start").
std::string PadName(int button) {
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name ? std::string("pad_") + name : std::string();
}

}  // namespace

// Controllers stay open from their added event until removal or this point, so SDL must still be
// running here.
SdlInput::~SdlInput() {
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(controller);
}

// Sizes are held at 1 or more because FromWindow divides by the window size, which could otherwise
// be zero.
void SdlInput::SetSizes(int drawableWidth, int drawableHeight, int windowWidth, int windowHeight) {
    drawableWidth_ = std::max(drawableWidth, 1);
    drawableHeight_ = std::max(drawableHeight, 1);
    windowWidth_ = std::max(windowWidth, 1);
    windowHeight_ = std::max(windowHeight, 1);
}

// With an 800x600 window and a 1600x1200 drawable, the point (100, 50) scales to (200, 100) and
// flips to (200, 1100).
Vec2 SdlInput::FromWindow(int x, int y) const {
    // SDL counts from the top in window points; the game counts pixels from the bottom.
    float px = static_cast<float>(x) * drawableWidth_ / windowWidth_;
    float py = static_cast<float>(y) * drawableHeight_ / windowHeight_;
    return {px, static_cast<float>(drawableHeight_) - py};
}

// SDL gives finger positions as 0..1 shares of the window, so only the drawable size matters:
// (0.25, 0.25) on 800x600 becomes (200, 450).
Vec2 SdlInput::FromFinger(float x, float y) const {
    return {x * drawableWidth_, (1.0f - y) * drawableHeight_};
}

void SdlInput::Key(SDL_Keycode key, bool down, Input& input) {
    // Every key goes in by name: the game's bindings turn the bound ones into its actions, and
    // the menus read Tab, Shift, Enter, Escape and the arrows as they are.
    switch (key) {
        case SDLK_F3:
            if (down) fpsToggled_ = true;
            break;
        case SDLK_q: qHeld_ = down; break;
        case SDLK_e: eHeld_ = down; break;
        default: break;
    }
    keyboardTilt_ = (eHeld_ ? 1.0f : 0.0f) - (qHeld_ ? 1.0f : 0.0f);
    const std::string name = KeyName(key);
    if (!name.empty()) down ? input.PressKey(name) : input.ReleaseKey(name);
}

void SdlInput::ControllerButton(int button, bool down, Input& input) {
    const std::string name = PadName(button);
    if (!name.empty()) down ? input.PressKey(name) : input.ReleaseKey(name);
    // A presses the focused menu widget, B and Start go back one level.
    if (button == SDL_CONTROLLER_BUTTON_A) down ? input.PressKey("return") : input.ReleaseKey("return");
    if (button == SDL_CONTROLLER_BUTTON_B || button == SDL_CONTROLLER_BUTTON_START)
        down ? input.PressKey("escape") : input.ReleaseKey("escape");
}

void SdlInput::Handle(const SDL_Event& event, Input& input, PointerRouter& pointers) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touch screens also send mouse events; the finger events carry those.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            pointers.Press(kMousePointer, FromWindow(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            pointers.Move(kMousePointer, FromWindow(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            pointers.Release(kMousePointer, FromWindow(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
            pointers.Press(FingerPointer(event.tfinger), FromFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            pointers.Move(FingerPointer(event.tfinger), FromFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            pointers.Release(FingerPointer(event.tfinger), FromFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL repeats key-down while a key is held; dropping the repeats leaves one press for
            // each release.
            if (event.key.repeat) break;
            Key(event.key.keysym.sym, event.type == SDL_KEYDOWN, input);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // The added event carries a device index, but the removed event carries an instance
            // id, so the map is keyed by instance id for the later lookup to match.
            if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
                controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            break;
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto found = controllers_.find(event.cdevice.which);
            if (found != controllers_.end()) {
                SDL_GameControllerClose(found->second);
                controllers_.erase(found);
                // An unplugged stick sends no return to centre, so its last tilt would otherwise
                // stay on.
                stickTilt_ = 0;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ControllerButton(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN, input);
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
                // The axis runs from -32768 to 32767, so full left comes out just below -1 and
                // needs the clamp. A value of 4915 is about 0.14999 and counts as rest; 4916
                // passes through unscaled.
                float x = static_cast<float>(event.caxis.value) / 32767.0f;
                stickTilt_ = std::fabs(x) < kStickDeadZone ? 0.0f : std::clamp(x, -1.0f, 1.0f);
            }
            break;
        case SDL_WINDOWEVENT:
            // A press held while the window loses focus never sees its release.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                pointers.CancelAll();
                // The game pauses itself on this key; a tap of it, like any key press.
                input.PressKey("focus_lost");
                input.ReleaseKey("focus_lost");
            }
            break;
        default: break;
    }
}

// E held with the stick at 0.5 sums to 1.5 and is cut to 1; Q with the same stick gives -0.5.
float SdlInput::Tilt() const { return std::clamp(keyboardTilt_ + stickTilt_, -1.0f, 1.0f); }

void SdlInput::FeedTilt(Input& input) {
    // Only changes are fed, so a scripted tilt is not overwritten every frame.
    float tilt = Tilt();
    if (tilt != fedTilt_) {
        // Only x belongs to the tilt; y and z are written back as they were.
        Vec3 a = input.acceleration();
        input.SetAcceleration({tilt, a.y, a.z});
        fedTilt_ = tilt;
    }
}

// Reading clears the flag, so several F3 presses between two calls count as one.
bool SdlInput::TakeFpsToggle() {
    bool toggled = fpsToggled_;
    fpsToggled_ = false;
    return toggled;
}

}  // namespace qv
