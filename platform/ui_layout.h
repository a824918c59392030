#pragma once
// The UI trees of a world flattened in drawing order: canvases by sort order,
// each tree parent before children. Drawing and hit tests walk the same list,
// so what is hit is what is seen on top. Valid until the world next changes.

#include <vector>

#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {

struct UiNode {
    GameObject* object = nullptr;
    Rect rect;                 // pixels, origin bottom-left
    float scale = 1;           // the canvas scale: reference pixels to screen pixels
    float alpha = 1;           // the product of the CanvasGroup alphas above and on it
    bool interactable = true;  // false when a CanvasGroup above or on it says so
};

// Builds the list for a screen of the given pixel size.
void BuildUiLayout(World& world, Vec2 screen, std::vector<UiNode>& out);

}  // namespace qv
