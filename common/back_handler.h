#pragma once
// A pop-up that Escape (or a gamepad's B) closes before the menu goes back a level. Of the
// active ones, the last in tree order (the one drawn on top) takes the key.

#include <functional>

#include "platform/object.h"

namespace qv {

class World;

class BackHandler : public Behaviour {
public:
    // What going back does here: usually closing the pop-up, or cancelling what it waits for.
    std::function<void()> onBack;
};

// Runs the topmost active handler; false when none is open.
bool RunTopBackHandler(const World& world);

}  // namespace qv
