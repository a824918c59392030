#pragma once
// The widgets a player sees on a laid-out screen and the places where they clash: two texts,
// buttons, toggles or sliders on top of each other, or one reaching past the screen's edge.
// Tests walk every panel with it at each text size; nothing of the game reads it.
//
// What counts as seen: a widget of the layout (active, not faded out) that no later backing (a
// pop-up's cover, or a modal's dimmer over the whole screen) holds whole; what a backing holds is
// the background of the pop-up it brings, and the backing itself is a background, not a widget. A widget and one inside it (a button and its label, a
// pop-up and its rows) never clash: the inner one sits on the outer by design.

#include <string>
#include <utility>
#include <vector>

#include "platform/ui_layout.h"

namespace qv {

struct SeenWidget {
    const GameObject* object = nullptr;
    std::string path;
    Rect rect;  // pixels, origin bottom-left: the drawn text's extent for a text, else the widget's
};

struct WidgetClash {
    std::string first, second;  // second is empty for a widget past the screen's edge
    Rect firstRect, secondRect;
    std::string Describe() const;
};

// Where each text was drawn, as the renderer placed it; a text missing here is taken at its box.
using DrawnTexts = std::vector<std::pair<const GameObject*, Rect>>;

// The seen widgets of a layout, in drawing order; a text without words is not seen.
std::vector<SeenWidget> SeenWidgets(const std::vector<UiNode>& layout, Vec2 screen, const DrawnTexts& drawn = {});
// Every overlapping pair (by more than tolerance pixels each way) that is not one inside the
// other, and every widget reaching past the screen by more than tolerance.
std::vector<WidgetClash> FindClashes(const std::vector<SeenWidget>& widgets, Vec2 screen, float tolerance = 0.5f);

}  // namespace qv
