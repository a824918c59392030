/*
 * Assembles canvases, panels, labels and buttons from plain objects and components, each parented
 * to the object passed in. An overlay is made first, and the other widgets are then hung below it
 * or below a panel. The references returned belong to the world's objects.
 */
#include "services/overlay_widgets.h"

#include "platform/world.h"

namespace qv {

GameObject& MakeOverlay(GameObject& parent, const std::string& name, Color backdrop) {
    GameObject& overlay = parent.world().CreateObject(name, &parent);
    overlay.AddComponent<Canvas>().sortOrder = kOverlaySortOrder;
    overlay.AddComponent<UIRect>().SetStretched();
    overlay.AddComponent<Image>().color = backdrop;
    // The backdrop swallows presses meant for the game below.
    overlay.AddComponent<Button>();
    // Starts switched off, so its owner can fill it with widgets before activating it.
    overlay.SetActive(false);
    return overlay;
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
    // A button is a panel with a Button on the same object, so the coloured rectangle is also the
    // area that takes presses.
    GameObject& object = AddPanel(parent, name, anchor, size, color);
    auto& button = object.AddComponent<Button>();
    button.AddListener(std::move(onClick));
    // The caption is a child centred on the button and given the button's full size.
    AddLabel(object, "Label", caption, {0.5f, 0.5f}, size, 52);
    return button;
}

}  // namespace qv
