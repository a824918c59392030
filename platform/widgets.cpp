/*
 * Turns the widgets' anchors and offsets into screen rectangles, passes state changes to listeners
 * and splits tagged text into coloured spans. Placement is worked out afresh on each call:
 * ScreenRect recurses up through the parents' UIRects, scaling offsets by the nearest canvas and
 * carrying the text-size growth down. Slider and Toggle store the new value before calling their
 * listeners, so a listener that reads the widget sees the new state.
 */
#include "platform/widgets.h"

#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstdlib>

#include "platform/world.h"

namespace qv {

float Canvas::ScaleFor(const Vec2& screen) const {
    if (referenceSize.x <= 0 || referenceSize.y <= 0) return 1;
    // Halfway (in log space) between matching the width and matching the height.
    return std::sqrt((screen.x / referenceSize.x) * (screen.y / referenceSize.y));
}

void UIRect::SetCentered(Vec2 anchor, Vec2 size, Vec2 offset) {
    anchorMin = anchorMax = anchor;
    offsetMin = {offset.x - size.x / 2, offset.y - size.y / 2};
    offsetMax = {offset.x + size.x / 2, offset.y + size.y / 2};
}

void UIRect::SetStretched(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    // The maximum offset is negative because it is measured from the parent's top-right corner: an
    // inset of 20 in a parent 1000 pixels wide at scale 1 spans 20 to 980.
    offsetMin = {inset, inset};
    offsetMax = {-inset, -inset};
}

namespace {

struct Placement {
    Rect rect;
    float stretch = 1;  // the growth of the boxes above, applied to vertical offsets
};

float CanvasScale(const GameObject& object, const Vec2& screen) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* canvas = o->GetComponent<Canvas>()) return canvas->ScaleFor(screen);
    return 1;
}

// Anchors need no scale, since the parent's rectangle is already in pixels; only offsets are
// multiplied by it. Parents without a UIRect are skipped.
Placement Place(const UIRect& placed, const Vec2& screen) {
    // Walk up to the nearest UIRect parent (or the canvas, which fills the screen).
    Placement parent{{0, 0, screen.x, screen.y}, 1};
    for (GameObject* p = placed.gameObject().parent(); p; p = p->parent()) {
        if (auto* rect = p->GetComponent<UIRect>()) {
            parent = Place(*rect, screen);
            break;
        }
    }
    const float scale = CanvasScale(placed.gameObject(), screen);
    const Rect& area = parent.rect;
    float stretch = parent.stretch;
    if (const GrowsWithText* grows = placed.GetComponent<GrowsWithText>()) {
        const float textScale = placed.world().renderSettings().textScale;
        const float height = area.height * (placed.anchorMax.y - placed.anchorMin.y) +
                             (placed.offsetMax.y - placed.offsetMin.y) * scale * stretch;
        // At the normal text size nothing moves, not even by a rounding.
        if (textScale > 1 && height > 0) {
            // Growth stops where the box would fill its share of the parent. With a parent 1000
            // high, room 1, a box of 800 from offsets alone and text scale 1.5, growth is min(1.5,
            // 1.25) = 1.25, giving 1000. A box already past its share is not shrunk.
            const float growth = std::min(textScale, grows->room * area.height / height);
            if (growth > 1) stretch *= growth;
        }
    }
    const float x0 = area.x + area.width * placed.anchorMin.x + placed.offsetMin.x * scale;
    const float y0 = area.y + area.height * placed.anchorMin.y + placed.offsetMin.y * scale * stretch;
    const float x1 = area.x + area.width * placed.anchorMax.x + placed.offsetMax.x * scale;
    const float y1 = area.y + area.height * placed.anchorMax.y + placed.offsetMax.y * scale * stretch;
    return {{x0, y0, x1 - x0, y1 - y0}, stretch};
}

}  // namespace

Rect UIRect::ScreenRect(const Vec2& screen) const { return Place(*this, screen).rect; }

void Button::Click() {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    // Listeners may add or remove listeners; run the ones present at the press.
    auto listeners = listeners_;
    for (auto& listener : listeners) listener();
}

void Slider::SetValue(float v) {
    v = Clamp(v, minValue, maxValue);
    // Compared after clamping, so pushing further past a limit already reached notifies nobody.
    if (v == value_) return;
    value_ = v;
    auto listeners = listeners_;
    for (auto& listener : listeners) listener(v);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    // Set before the listeners run, so one that sets the same state again returns early instead of
    // recursing.
    isOn_ = on;
    auto listeners = listeners_;
    for (auto& listener : listeners) listener(on);
}

static bool ParseHexColor(const std::string& hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    // strtoul alone would also accept spaces, a sign or an 0x prefix.
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    unsigned long value = std::strtoul(hex.c_str(), nullptr, 16);
    if (hex.size() == 6) {
        out = Color::Hex(static_cast<unsigned>(value));
    } else {
        // The last two digits are the alpha: FF000080 gives colour FF0000 at 128/255, about 0.5.
        out = Color::Hex(static_cast<unsigned>(value >> 8), (value & 0xFF) / 255.0f);
    }
    return true;
}

std::vector<TextSpan> ParseColorTags(const std::string& text, const Color& baseColor) {
    std::vector<TextSpan> spans;
    // The base colour stays at the bottom and is never popped, so back() is always valid.
    std::vector<Color> stack{baseColor};
    std::string current;
    auto flush = [&] {
        if (!current.empty()) spans.push_back({current, stack.back()});
        current.clear();
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text.compare(i, 8, "<color=#") == 0) {
            size_t close = text.find('>', i);
            Color c;
            if (close != std::string::npos && ParseHexColor(text.substr(i + 8, close - i - 8), c)) {
                // Text gathered so far must leave with the old colour before the stack changes.
                flush();
                stack.push_back(c);
                i = close + 1;
                continue;
            }
        } else if (text.compare(i, 8, "</color>") == 0 && stack.size() > 1) {
            flush();
            stack.pop_back();
            i += 8;
            continue;
        }
        // Malformed tags and unmatched closing tags end up here and stay in the text as written.
        current += text[i++];
    }
    flush();
    return spans;
}

}  // namespace qv
