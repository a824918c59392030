#pragma once
// Widgets of the desktop service stand-ins: full-window overlays drawn above the game's own
// canvases by the ordinary UI renderer, with labels and buttons.

#include <functional>
#include <string>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/widgets.h"

namespace qv {

class World;

// Overlays sort above every canvas of the game.
inline constexpr int kOverlaySortOrder = 1000;

// What Escape (a gamepad's B, the browser's back) does to an open overlay: the one on top goes
// first, before anything of the game below it hears the key.
class OverlayBack : public Component {
public:
    std::function<void()> back;
};

// A hidden full-window canvas under parent, dimming what lies below; back closes it.
GameObject& MakeOverlay(GameObject& parent, const std::string& name, Color backdrop, std::function<void()> back);
// Goes back on the open overlay, if one is open; false when none is.
bool CloseOpenOverlay(World& world);
// A filled rectangle centred at anchor (fractions of the parent), size in reference pixels.
GameObject& AddPanel(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 size, Color color);
Text& AddLabel(GameObject& parent, const std::string& name, const std::string& text, Vec2 anchor, Vec2 size,
               float fontSize);
Button& AddButton(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor, Vec2 size,
                  Color color, std::function<void()> onClick);

}  // namespace qv
