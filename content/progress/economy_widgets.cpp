/*
 * Creates the menu's panels, labels and buttons as children of a given parent, centred on an
 * anchor with a fixed size. A button is a panel with another sprite, a Button component and a
 * label on top. The returned references let callers adjust a widget or store it in a component.
 */
#include "content/progress/economy_widgets.h"

#include "platform/world.h"

namespace qv::economy_ui {

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Color color) {
    GameObject& panel = parent.world().CreateObject(name, &parent);
    panel.AddComponent<UIRect>().SetCentered(anchor, size);
    auto& image = panel.AddComponent<Image>();
    image.sprite = "panel";
    image.color = color;
    return panel;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 size,
            float fontSize, TextAlign align) {
    GameObject& object = parent.world().CreateObject(name, &parent);
    object.AddComponent<UIRect>().SetCentered(anchor, size);
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.align = align;
    object.AddComponent<TextShadow>();
    return label;
}

Button& ButtonWithLabel(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                        Vec2 size, Color color, std::function<void()> onClick) {
    GameObject& object = Panel(parent, name, anchor, size, color);
    // Panel has already set its own sprite, so it is replaced here while the colour stays.
    object.GetComponent<Image>()->sprite = "button";
    auto& button = object.AddComponent<Button>();
    button.AddListener(std::move(onClick));
    // The label has the button's full size, so the caption is centred over the whole face.
    Label(object, "Label", caption, {0.5f, 0.5f}, size, 44);
    return button;
}

}  // namespace qv::economy_ui
