#pragma once
// A list of listeners called in the order they were added.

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
        // A listener may add listeners; run the ones present at the call.
        auto current = listeners_;
        for (const auto& listener : current) listener();
    }

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace qv
