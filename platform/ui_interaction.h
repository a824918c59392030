#pragma once
// Hit tests and pointer handling for the widgets: a press that begins on an
// interactable button, slider or toggle belongs to the UI until released.
// Buttons show pressed while held and click when released over themselves;
// toggles flip on release over themselves; sliders follow the pointer. Clicks,
// flips and values are queued on the world's widget actions and run at the
// next frame's input phase, never from here. The screen is the input's size.

#include <map>
#include <vector>

#include "platform/ui_layout.h"
#include "platform/ref.h"

namespace qv {

class UiInteraction {
public:
    explicit UiInteraction(World& world) : world_(world) {}

    // A press began at a pixel position (y up); true when a widget claims it.
    bool PointerDown(int pointerId, Vec2 position);
    // Moves and the release of a claimed press.
    void PointerMove(int pointerId, Vec2 position);
    void PointerUp(int pointerId, Vec2 position);

    // The topmost interactable widget object under a point, or nullptr.
    GameObject* HitTest(Vec2 position);

private:
    struct Held {
        Ref<GameObject> object;
    };
    void SetSliderFrom(GameObject& object, Vec2 position);
    bool Contains(GameObject& object, Vec2 position);
    Vec2 screen() const { return world_.input().screenSize(); }

    World& world_;
    std::vector<UiNode> layout_;
    std::map<int, Held> held_;
};

}  // namespace qv
