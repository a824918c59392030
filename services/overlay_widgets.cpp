#include "services/overlay_widgets.h"

#include "platform/world.h"

namespace qv {

GameObject& MakeOverlay(GameObject& parent, const std::string& name, Color backdrop, std::function<void()> back) {
    GameObject& overlay = parent.world().CreateObject(name, &parent);
    overlay.AddComponent<Canvas>().sortOrder = kOverlaySortOrder;
    overlay.AddComponent<UIRect>().SetStretched();
    overlay.AddComponent<Image>().color = backdrop;
    // The backdrop swallows presses meant for the game below.
    overlay.AddComponent<Button>();
    overlay.AddComponent<OverlayBack>().back = std::move(back);
    // The overlay starts hidden; the caller activates it to show it, and CloseOpenOverlay ignores
    // it until then.
    overlay.SetActive(false);
    return overlay;
}

bool CloseOpenOverlay(World& world) {
    // Overlays share one sort order; the one made last draws on top.
    OverlayBack* top = nullptr;
    world.VisitObjects([&top](GameObject& object) {
        if (OverlayBack* overlay = object.GetComponent<OverlayBack>(); overlay && object.activeInHierarchy())
            top = overlay;
    });
    // If the top overlay has no back action the answer is false, and an open overlay beneath it is
    // not tried instead.
    if (!top || !top->back) return false;
    top->back();
    return true;
}

GameObject& AddPanel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Color color) {
    GameObject& panel = parent.world().CreateObject(name, &parent);
    panel.AddComponent<UIRect>().SetCentered(anchor, size);
    panel.AddComponent<Image>().color = color;
    return panel;
}

Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 size,
               float fontSize) {
    GameObject& object = parent.world().CreateObject(name, &parent);
    object.AddComponent<UIRect>().SetCentered(anchor, size);
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    return label;
}

Button& AddButton(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 size,
                  Color color, std::function<void()> onClick) {
    GameObject& object = AddPanel(parent, name, anchor, size, color);
    auto& button = object.AddComponent<Button>();
    button.AddListener(std::move(onClick));
    // The caption box is as large as the button and centred on it, so the two cover the same area.
    AddLabel(object, "Label", caption, {0.5f, 0.5f}, size, 52);
    return button;
}

}  // namespace qv
