#pragma once
// Widgets of the desktop service stand-ins: full-window overlays drawn above the game's own
// canvases by the ordinary UI renderer, with labels and buttons.

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

// Overlays sort above every canvas of the game.
inline constexpr int kOverlaySortOrder = 1000;

// A hidden full-window canvas under parent, dimming what lies below.
GameObject& MakeOverlay(GameObject& parent, const std::string& name, Color backdrop);
// A filled rectangle centred at anchor (fractions of the parent), size in reference pixels.
GameObject& AddPanel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Color color);
Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 size,
               float fontSize);
Button& AddButton(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 size,
                  Color color, std::function<void()> onClick);

}  // namespace qv
