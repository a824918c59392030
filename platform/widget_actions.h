#pragma once
// What a player did to the widgets between frames: button clicks, toggle
// flips and slider values, queued in the order they happened and run at the
// frame's input phase, so a click always runs at the same place in the frame
// whether it came from a mouse, a finger, a script or a test.

#include <string>
#include <vector>

#include "platform/input_tap.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class WidgetActions {
public:
    // Who queued an action: a pointer's press through the pointer router (which a recording
    // holds as the pointer's own events), or a caller that names the widget directly (the
    // autopilot, a test), whose actions a recording must hold as actions.
    enum class Origin { Direct, Pointer };

    // A click of the button (its listeners run when it is still interactable and active then).
    void Click(Button& button, Origin origin = Origin::Direct);
    // A flip of the toggle (when it is still interactable and active then).
    void Flip(Toggle& toggle, Origin origin = Origin::Direct);
    // The slider set to a value (when it is still active then).
    void SetValue(Slider& slider, float value, Origin origin = Origin::Direct);

    // Frame-loop side: runs what was queued, oldest first. Actions queued by
    // the listeners wait for the next frame; those of destroyed widgets are dropped.
    void RunQueued();
    bool empty() const { return queued_.empty(); }
    // Tells tap of every direct action as it runs (nullptr: none); the caller keeps it alive.
    void SetTap(InputTap* tap) { tap_ = tap; }

private:
    struct Action {
        enum class Kind { Click, Flip, SetValue } kind;
        Ref<Component> widget;
        float value = 0;
        Origin origin = Origin::Direct;
    };
    void Tell(const Action& action, const GameObject& widget);

    std::vector<Action> queued_;
    InputTap* tap_ = nullptr;
};

// The object's path from its scene root ("RunScreens/GameOverPanel/PlayAgain"), as
// World::FindByPath reads it.
std::string ObjectPath(const GameObject& object);

}  // namespace qv
