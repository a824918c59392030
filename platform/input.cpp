#include "platform/input.h"

#include <algorithm>

namespace qv {

size_t NameSet::count(std::string_view name) const {
    return std::find(names_.begin(), names_.end(), name) != names_.end() ? 1 : 0;
}

void NameSet::insert(std::string_view name) {
    if (!count(name)) names_.emplace_back(name);
}

void NameSet::erase(std::string_view name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return;
    *it = std::move(names_.back());
    names_.pop_back();
}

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
