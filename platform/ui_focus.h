#pragma once
// Keyboard and gamepad focus over the widgets of the screen. Tab (Shift+Tab backwards) steps
// through the buttons and toggles that can be pressed, in reading order; the arrows (and a
// gamepad's d-pad, and the buttons bound to the lane and jump/slide actions) move to the
// nearest one in their direction; Enter (or the gamepad's A,
// key "return") presses the focused one as a click would. A widget that another one covers
// (a dialog over its page) cannot take the focus. The focused widget carries `focused` so the
// front end can draw it. Put one on an object of a scene whose menus are to be walked.

#include <vector>

#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

class UiFocus : public Behaviour {
public:
    // Per frame: follows the keys of this frame's input.
    void OnFrame() override;
    void OnDisable() override;

    // The widget holding the focus, or nullptr.
    GameObject* focused() const;
    // Steps to the next (or previous) widget in reading order, wrapping.
    void Step(bool backwards);
    // Moves to the nearest widget whose centre lies in the direction (x right, y up).
    void Move(Vec2 direction);
    // Presses the focused widget: clicks a button, flips a toggle.
    void Press();
    // The widgets that can take the focus now, in reading order (top row first, left to right).
    std::vector<GameObject*> Candidates() const;
    // While held back, keys do not move or press: a key capture takes them for itself.
    void HoldKeysBack(bool held) { keysHeldBack_ = held; }

private:
    void SetFocus(GameObject* object);
    Ref<GameObject> focused_;
    bool keysHeldBack_ = false;
};

}  // namespace qv
