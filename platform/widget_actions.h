#pragma once
// What a player did to the widgets between frames: button clicks, toggle
// flips and slider values, queued in the order they happened and run at the
// frame's input phase, so a click always runs at the same place in the frame
// whether it came from a mouse, a finger, a script or a test.

#include <vector>

#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class WidgetActions {
public:
    // A click of the button (its listeners run when it is still interactable and active then).
    void Click(Button& button);
    // A flip of the toggle (when it is still interactable and active then).
    void Flip(Toggle& toggle);
    // The slider set to a value (when it is still active then).
    void SetValue(Slider& slider, float value);

    // Frame-loop side: runs what was queued, oldest first. Actions queued by
    // the listeners wait for the next frame; those of destroyed widgets are dropped.
    void RunQueued();
    bool empty() const { return queued_.empty(); }

private:
    struct Action {
        enum class Kind { Click, Flip, SetValue } kind;
        Ref<Component> widget;
        float value = 0;
    };
    std::vector<Action> queued_;
};

}  // namespace qv
