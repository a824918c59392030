/*
 * Reduces a laid-out screen to the widgets that can be seen, then reports those that overlap or
 * leave the screen. SeenWidgets relies on the layout being in drawing order, since only a later
 * node can hide an earlier one. FindClashes takes its result and tests the rectangles alone, apart
 * from leaving out pairs where one widget is nested in the other.
 */
#include "platform/ui_overlaps.h"

#include <cstdio>

#include "platform/widgets.h"

namespace qv {

namespace {

bool IsWidget(const GameObject& object) {
    return object.GetComponent<Text>() || object.GetComponent<Button>() || object.GetComponent<Toggle>() ||
           object.GetComponent<Slider>();
}

bool IsInside(const GameObject& inner, const GameObject& outer) {
    for (const GameObject* o = inner.parent(); o; o = o->parent())
        if (o == &outer) return true;
    return false;
}

bool Within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// A pop-up's backing: a cover, a button over the whole screen (a modal's dimmer) or an opaque
// panel. What it holds whole is the background of what it brings (or hidden under it), and it is
// a background itself.
bool IsBacking(const UiNode& node, Vec2 screen) {
    // Opacity is the image's own alpha times the alpha inherited from its groups, so a panel that
    // is still fading in does not count as a backing yet.
    const GameObject& object = *node.object;
    if (const Image* image = object.GetComponent<Image>(); image && image->sprite.empty() && image->color.a * node.alpha >= 0.95f)
        return true;
    const Button* button = object.GetComponent<Button>();
    if (!button) return false;
    return button->cover || node.rect.width * node.rect.height >= 0.9f * screen.x * screen.y;
}

// The rectangles must cut into each other by more than the tolerance on both axes. With 0.5, a box
// ending at x = 100 does not clash with one starting at 99.8, but does with one starting at 99.
bool Overlap(const Rect& a, const Rect& b, float tolerance) {
    return a.x + tolerance < b.x + b.width && b.x + tolerance < a.x + a.width && a.y + tolerance < b.y + b.height &&
           b.y + tolerance < a.y + a.height;
}

std::string Show(const Rect& r) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", r.x, r.y, r.width, r.height);
    return text;
}

}  // namespace

std::string WidgetClash::Describe() const {
    if (second.empty()) return first + " " + Show(firstRect) + " reaches past the screen";
    return first + " " + Show(firstRect) + " overlaps " + second + " " + Show(secondRect);
}

std::vector<SeenWidget> SeenWidgets(const std::vector<UiNode>& layout, Vec2 screen, const DrawnTexts& drawn) {
    std::vector<SeenWidget> seen;
    for (size_t i = 0; i < layout.size(); ++i) {
        const GameObject& object = *layout[i].object;
        if (!IsWidget(object) || IsBacking(layout[i], screen)) continue;
        const Text* text = object.GetComponent<Text>();
        // Text on a button or toggle object does not make it a label: its box is what matters, so
        // it keeps the layout rectangle and is kept even without words.
        const bool labelOnly = text && !object.GetComponent<Button>() && !object.GetComponent<Toggle>();
        if (labelOnly && text->text.empty()) continue;
        Rect rect = layout[i].rect;
        if (labelOnly) {
            for (const auto& [drawnObject, at] : drawn)
                if (drawnObject == &object) rect = at;
        }
        bool hidden = false;
        for (size_t later = i + 1; later < layout.size() && !hidden; ++later) {
            const GameObject& over = *layout[later].object;
            // One backing has to hold the whole rectangle; a widget that sticks out stays seen. A
            // backing inside the widget itself does not hide it.
            hidden = IsBacking(layout[later], screen) && !IsInside(over, object) && Within(rect, layout[later].rect);
        }
        if (!hidden) seen.push_back({&object, object.path(), rect});
    }
    return seen;
}

std::vector<WidgetClash> FindClashes(const std::vector<SeenWidget>& widgets, Vec2 screen, float tolerance) {
    std::vector<WidgetClash> clashes;
    // The origin moves out by one tolerance, so the size grows by two to let the far edges out by
    // one as well.
    const Rect screenRect{-tolerance, -tolerance, screen.x + 2 * tolerance, screen.y + 2 * tolerance};
    for (size_t a = 0; a < widgets.size(); ++a) {
        const SeenWidget& first = widgets[a];
        if (!Within(first.rect, screenRect)) clashes.push_back({first.path, "", first.rect, {}});
        // Starting after a reports each pair once, with the widget drawn earlier as first.
        for (size_t b = a + 1; b < widgets.size(); ++b) {
            const SeenWidget& second = widgets[b];
            if (IsInside(*second.object, *first.object) || IsInside(*first.object, *second.object)) continue;
            if (Overlap(first.rect, second.rect, tolerance))
                clashes.push_back({first.path, second.path, first.rect, second.rect});
        }
    }
    return clashes;
}

}  // namespace qv
