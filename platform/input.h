#pragma once
// The input model: touches with phases and screen positions (pixels, y grows
// upward), named buttons, keys and the accelerometer. Front ends feed it; the
// frame loop latches what was fed at the input phase; the game reads it.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_tap.h"
#include "platform/math.h"

namespace qv {

// The named buttons scripts press, and the game's key bindings press for the keys bound to
// them (by default arrows, WASD, the d-pad, Space).
namespace button {
inline constexpr std::string_view kLeft = "Left";
inline constexpr std::string_view kRight = "Right";
inline constexpr std::string_view kUp = "Up";
inline constexpr std::string_view kDown = "Down";
inline constexpr std::string_view kTap = "Tap";
inline constexpr std::string_view kPause = "Pause";
}  // namespace button

// A key (or a gamepad button, by its key name "pad_...") that presses a named button: the
// key going down presses the button in the same frame, the key going up releases it.
struct KeyBinding {
    std::string key;
    std::string button;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;       // pixels from the bottom-left corner
    Vec2 deltaPosition;  // movement since the previous frame
};

// A handful of names (buttons or keys held or pressed this frame). A flat
// list keeps its storage from frame to frame, so pressing allocates nothing.
class NameSet {
public:
    // Inline for the empty set: most frames press nothing, and the game asks every frame.
    size_t count(std::string_view name) const { return names_.empty() ? 0 : Find(name); }
    void insert(std::string_view name);
    void erase(std::string_view name);
    void clear() { names_.clear(); }
    bool empty() const { return names_.empty(); }
    void swap(NameSet& other) { names_.swap(other.names_); }
    auto begin() const { return names_.begin(); }
    auto end() const { return names_.end(); }

private:
    size_t Find(std::string_view name) const;
    std::vector<std::string> names_;
};

class Input {
public:
    // Game side: valid from the input phase of a frame until the next one.
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    // A named button (qv::button) went down this frame.
    bool GetButtonDown(std::string_view name) const { return buttonsDown_.count(name) > 0; }
    bool GetButton(std::string_view name) const { return buttonsHeld_.count(name) > 0; }
    // A key (lower-case name: "b", "m", "escape", "f3") went down this frame.
    bool GetKeyDown(std::string_view key) const { return keysDown_.count(key) > 0; }
    bool GetKey(std::string_view key) const { return keysHeld_.count(key) > 0; }
    // Every key that went down this frame (a key capture reads the next one pressed).
    const NameSet& keysDown() const { return keysDown_; }
    // Device tilt in g; x is left-right.
    Vec3 acceleration() const { return acceleration_; }
    // Screen size in pixels.
    Vec2 screenSize() const { return screenSize_; }

    // Front-end side: feeds for the next input phase.
    void FeedTouch(const Touch& touch) { pendingTouches_.push_back(touch); }
    void PressButton(std::string_view name);
    void ReleaseButton(std::string_view name);
    void PressKey(std::string_view key);
    void ReleaseKey(std::string_view key);
    void SetAcceleration(const Vec3& a);
    void SetScreenSize(const Vec2& size);
    // Tells tap of every button, key, tilt and screen size fed from now on (nullptr: none).
    // The caller keeps tap alive while it is set. Touches are not told: they come from pointers.
    void SetTap(InputTap* tap) { tap_ = tap; }

    // Game side: the buttons that keys press from the next input phase on; none by default.
    // Only the fed keys are told to the tap, so a recording replays through the bindings the
    // replaying game has set.
    void SetKeyBindings(std::vector<KeyBinding> bindings) { bindings_ = std::move(bindings); }
    const std::vector<KeyBinding>& keyBindings() const { return bindings_; }

    // Frame-loop side: makes the fed input this frame's input.
    void BeginFrame();

private:
    std::vector<Touch> touches_, pendingTouches_;
    NameSet buttonsDown_, buttonsHeld_, pendingButtonsDown_, pendingButtonsUp_;
    NameSet keysDown_, keysHeld_, pendingKeysDown_, pendingKeysUp_;
    Vec3 acceleration_;
    Vec2 screenSize_{1080, 1920};
    InputTap* tap_ = nullptr;
    std::vector<KeyBinding> bindings_;
};

}  // namespace qv
