#pragma once
// Small builders for the menu's economy widgets: panels, labels and buttons on reference
// pixels of the canvas.

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace qv::economy_ui {

GameObject& Panel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Color color);
Text& Label(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 size,
            float fontSize, TextAlign align = TextAlign::Center);
Button& ButtonWithLabel(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                        Vec2 size, Color color, std::function<void()> onClick);

}  // namespace qv::economy_ui
