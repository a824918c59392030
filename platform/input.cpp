/*
 * Latches fed input into the per-frame state the game reads. Press and release calls first tell
 * the tap, if one is set, then queue the name; BeginFrame turns the queues into the down and held
 * sets. Tilt and screen size skip the queue and apply at once.
 */
#include "platform/input.h"

#include <algorithm>

namespace qv {

size_t NameSet::Find(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end() ? 1 : 0;
}

void NameSet::insert(std::string_view name) {
    if (!count(name)) names_.emplace_back(name);
}

// Order carries no meaning in the set, so the last name fills the gap and nothing else shifts.
void NameSet::erase(std::string_view name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return;
    *it = std::move(names_.back());
    names_.pop_back();
}

void Input::PressButton(std::string_view name) {
    if (tap_) tap_->OnName(InputTap::Name::ButtonDown, name);
    pendingButtonsDown_.insert(name);
}

void Input::ReleaseButton(std::string_view name) {
    if (tap_) tap_->OnName(InputTap::Name::ButtonUp, name);
    pendingButtonsUp_.insert(name);
}

void Input::PressKey(std::string_view key) {
    if (tap_) tap_->OnName(InputTap::Name::KeyDown, key);
    pendingKeysDown_.insert(key);
}

void Input::ReleaseKey(std::string_view key) {
    if (tap_) tap_->OnName(InputTap::Name::KeyUp, key);
    pendingKeysUp_.insert(key);
}

void Input::SetAcceleration(const Vec3& a) {
    // Only a change reaches the tap, so repeating the same tilt adds no events.
    if (tap_ && !(a.x == acceleration_.x && a.y == acceleration_.y && a.z == acceleration_.z)) tap_->OnTilt(a);
    acceleration_ = a;
}

void Input::SetScreenSize(const Vec2& size) {
    if (tap_ && !(size.x == screenSize_.x && size.y == screenSize_.y)) tap_->OnScreenSize(size);
    screenSize_ = size;
}

void Input::BeginFrame() {
    // Swapping and then clearing leaves last frame's storage with the pending list for reuse.
    touches_.swap(pendingTouches_);
    pendingTouches_.clear();

    buttonsDown_.swap(pendingButtonsDown_);
    pendingButtonsDown_.clear();
    for (const auto& name : buttonsDown_) buttonsHeld_.insert(name);
    // Releases come after presses: a button pressed and released between two frames reads as down
    // this frame but not held.
    for (const auto& name : pendingButtonsUp_) buttonsHeld_.erase(name);
    pendingButtonsUp_.clear();

    keysDown_.swap(pendingKeysDown_);
    pendingKeysDown_.clear();
    for (const auto& key : keysDown_) keysHeld_.insert(key);
    for (const auto& key : pendingKeysUp_) keysHeld_.erase(key);
    // Bound keys press and release their buttons in the same phase as the keys themselves.
    // Most frames no key moves: then no binding has anything to do.
    if (keysDown_.empty() && pendingKeysUp_.empty()) return;
    // Written straight into the button sets: PressButton would tell the tap and wait until the
    // next frame.
    for (const KeyBinding& binding : bindings_) {
        if (keysDown_.count(binding.key)) {
            buttonsDown_.insert(binding.button);
            buttonsHeld_.insert(binding.button);
        }
        if (pendingKeysUp_.count(binding.key) && !keysHeld_.count(binding.key)) buttonsHeld_.erase(binding.button);
    }
    pendingKeysUp_.clear();
}

}  // namespace qv
