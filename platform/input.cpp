#include "platform/input.h"

namespace qv {

void Input::BeginFrame() {
    touches_.swap(pendingTouches_);
    pendingTouches_.clear();

    buttonsDown_.swap(pendingButtonsDown_);
    pendingButtonsDown_.clear();
    for (const auto& name : buttonsDown_) buttonsHeld_.insert(name);
    for (const auto& name : pendingButtonsUp_) buttonsHeld_.erase(name);
    pendingButtonsUp_.clear();

    keysDown_.swap(pendingKeysDown_);
    pendingKeysDown_.clear();
    for (const auto& key : keysDown_) keysHeld_.insert(key);
    for (const auto& key : pendingKeysUp_) keysHeld_.erase(key);
    pendingKeysUp_.clear();
}

}  // namespace qv
