#pragma once
// Hit tests and pointer handling for the widgets: a press that begins on an
// interactable button, slider or toggle belongs to the UI until released.
// Buttons show pressed while held and click when released over themselves;
// toggles flip on release over themselves; sliders follow the pointer.

#include <map>
#include <vector>

#include "frontend/pointer_target.h"
#include "frontend/ui_layout.h"
#include "platform/ref.h"

namespace qv {

class UiInteraction : public PointerTarget {
public:
    explicit UiInteraction(World& world) : world_(world) {}
    // Pixel size of the screen the UI is laid out on.
    void SetScreen(Vec2 screen) { screen_ = screen; }

    bool PointerDown(int pointerId, Vec2 position) override;
    void PointerMove(int pointerId, Vec2 position) override;
    void PointerUp(int pointerId, Vec2 position) override;

    // The topmost interactable widget object under a point, or nullptr.
    GameObject* HitTest(Vec2 position);

private:
    struct Held {
        Ref<GameObject> object;
    };
    void SetSliderFrom(GameObject& object, Vec2 position);
    bool Contains(GameObject& object, Vec2 position);

    World& world_;
    Vec2 screen_{1, 1};
    std::vector<UiNode> layout_;
    std::map<int, Held> held_;
};

}  // namespace qv
