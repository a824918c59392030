/*
 * Ties each pointer to the widget it went down on until it is released. PointerDown hit-tests a
 * freshly built layout and stores the widget under the pointer's id. Moves and the release look it
 * up by that id and never hit-test again, so a press can't slide over to another widget. Pointers
 * with no stored widget are ignored.
 */
#include "platform/ui_interaction.h"

namespace qv {

namespace {

// The node's flag already includes the canvas groups above it. A slider has no switch of its own,
// so having one is enough.
bool TakesPresses(const UiNode& node) {
    if (!node.interactable) return false;
    GameObject& o = *node.object;
    if (const Button* b = o.GetComponent<Button>()) return b->interactable;
    if (const Toggle* t = o.GetComponent<Toggle>()) return t->interactable;
    return o.GetComponent<Slider>() != nullptr;
}

}  // namespace

GameObject* UiInteraction::HitTest(Vec2 position) {
    BuildUiLayout(world_, screen(), layout_);
    // The layout is in drawing order, so walking it backwards meets the topmost widget first.
    // Objects that take no presses are passed over, and the press reaches what lies beneath.
    for (auto it = layout_.rbegin(); it != layout_.rend(); ++it)
        if (TakesPresses(*it) && it->rect.Contains(position)) return it->object;
    return nullptr;
}

bool UiInteraction::Contains(GameObject& object, Vec2 position) {
    const UIRect* rect = object.GetComponent<UIRect>();
    return rect && object.activeInHierarchy() && rect->ScreenRect(screen()).Contains(position);
}

void UiInteraction::SetSliderFrom(GameObject& object, Vec2 position) {
    Slider* slider = object.GetComponent<Slider>();
    const UIRect* rect = object.GetComponent<UIRect>();
    if (!slider || !rect) return;
    Rect r = rect->ScreenRect(screen());
    // The clamp holds a pointer beyond either end at the minimum or maximum. For a slider at x
    // 100, 200 wide, with values 0 to 10, a pointer at 150 gives t = 0.25 and the value 2.5.
    float t = r.width > 0 ? Clamp01((position.x - r.x) / r.width) : 0;
    world_.widgetActions().SetValue(*slider, slider->minValue + t * (slider->maxValue - slider->minValue),
                                    WidgetActions::Origin::Pointer);
}

bool UiInteraction::PointerDown(int pointerId, Vec2 position) {
    GameObject* hit = HitTest(position);
    if (!hit) return false;
    held_[pointerId] = {Ref<GameObject>(hit)};
    // Drawn state only; the game hears of the press when it is released.
    if (Button* button = hit->GetComponent<Button>()) button->pressed = true;
    // A slider jumps to the pressed point at once; an object without one is left alone.
    SetSliderFrom(*hit, position);
    return true;
}

void UiInteraction::PointerMove(int pointerId, Vec2 position) {
    auto found = held_.find(pointerId);
    if (found == held_.end()) return;
    GameObject* object = found->second.object.get();
    // The widget may be destroyed during the press; its entry then stays until the release erases
    // it.
    if (!object) return;
    // Dragging off a button lets it spring back; dragging on presses it again.
    if (Button* button = object->GetComponent<Button>()) button->pressed = Contains(*object, position);
    SetSliderFrom(*object, position);
}

void UiInteraction::PointerUp(int pointerId, Vec2 position) {
    auto found = held_.find(pointerId);
    if (found == held_.end()) return;
    GameObject* object = found->second.object.get();
    // Erased before the null check so that the pointer is freed even when its widget is gone. The
    // object was read first because the entry dies here.
    held_.erase(found);
    if (!object) return;
    bool over = Contains(*object, position);
    if (Button* button = object->GetComponent<Button>()) {
        button->pressed = false;
        if (over) world_.widgetActions().Click(*button, WidgetActions::Origin::Pointer);
        return;
    }
    if (Toggle* toggle = object->GetComponent<Toggle>()) {
        if (over) world_.widgetActions().Flip(*toggle, WidgetActions::Origin::Pointer);
    }
    // A slider keeps the value of its last move.
}

}  // namespace qv
