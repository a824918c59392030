/*
 * Flattens the active canvas trees into one list in drawing order. The outermost canvases are
 * collected and sorted, then each tree is walked depth first, every node starting as a copy of its
 * parent's. Rectangle, scale, opacity and interactability are inherited that way.
 */
#include "platform/ui_layout.h"

#include <algorithm>

namespace qv {

namespace {

void AddTree(GameObject& object, const UiNode& parent, Vec2 screen, std::vector<UiNode>& out) {
    if (!object.activeSelf()) return;
    // An object without a UIRect keeps its parent's rectangle through this copy.
    UiNode node = parent;
    node.object = &object;
    if (const UIRect* rect = object.GetComponent<UIRect>()) node.rect = rect->ScreenRect(screen);
    if (const CanvasGroup* group = object.GetComponent<CanvasGroup>()) {
        // Opacity multiplies down the tree: a group of 0.5 inside another of 0.5 gives 0.25.
        node.alpha *= Clamp01(group->alpha);
        node.interactable = node.interactable && group->interactable;
    }
    // A fully faded group draws nothing and takes no presses.
    if (node.alpha <= 0.001f) return;
    out.push_back(node);
    for (const auto& child : object.children()) AddTree(*child, node, screen, out);
}

}  // namespace

void BuildUiLayout(World& world, Vec2 screen, std::vector<UiNode>& out) {
    out.clear();
    std::vector<std::pair<Canvas*, GameObject*>> roots;
    world.VisitObjects([&](GameObject& object) {
        Canvas* canvas = object.GetComponent<Canvas>();
        if (!canvas || !object.activeInHierarchy()) return;
        // A canvas inside another canvas is drawn as part of the outer tree.
        if (object.parent() && object.parent()->GetComponentInParent<Canvas>()) return;
        roots.emplace_back(canvas, &object);
    });
    // Stable, so canvases with the same sort order stay in visiting order instead of swapping
    // between builds.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const auto& a, const auto& b) { return a.first->sortOrder < b.first->sortOrder; });
    for (const auto& [canvas, object] : roots) {
        UiNode root;
        root.rect = {0, 0, screen.x, screen.y};
        root.scale = canvas->ScaleFor(screen);
        AddTree(*object, root, screen, out);
    }
}

}  // namespace qv
