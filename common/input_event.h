#pragma once
// A list of listeners called in the order they were added.

#include <deque>
#include <functional>
#include <utility>
#include <vector>

namespace qv {

class InputEvent {
public:
    // Adds a listener; listeners run in the order added.
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    // Calls every listener now.
    void Invoke() const {
        // A listener may add listeners; run the ones present at the call. A
        // deque keeps each listener in place while more are added behind it.
        const size_t present = listeners_.size();
        for (size_t i = 0; i < present; ++i) listeners_[i]();
    }

private:
    std::deque<std::function<void()>> listeners_;
};

}  // namespace qv
