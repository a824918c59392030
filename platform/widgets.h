#pragma once
// User-interface widgets. Each sits on an object with a UIRect that places it
// by anchors inside its parent's rectangle; the root of a UI tree carries a
// Canvas with a reference resolution, and the whole tree scales with the
// screen. Headless tests press buttons and flip toggles through the objects.

#include <functional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace qv {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
    bool Contains(const Vec2& p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

class Canvas : public Component {
public:
    Vec2 referenceSize{1080, 1920};
    int sortOrder = 0;
    // Scale factor of the canvas for a screen: the geometric mean of the width and height ratios.
    float ScaleFor(const Vec2& screen) const;
};

// Anchored rectangle: anchors are fractions of the parent rectangle; offsets
// are in reference pixels from the anchored corners.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 offsetMin{-50, -50};
    Vec2 offsetMax{50, 50};

    // Anchored at a point with a size, centred there.
    void SetCentered(Vec2 anchor, Vec2 size, Vec2 offset = {});
    // Filling the parent with an inset on each side.
    void SetStretched(float inset = 0);
    // Rectangle on a screen of the given size, through the parents' UIRects.
    Rect ScreenRect(const Vec2& screen) const;
};

// A box that grows taller with the player's text size, as far as its parent has room: its rows,
// their widgets and the gaps between them all grow with it, so the texts in them are drawn
// larger instead of shrinking to fit their boxes. Widths stay, so nothing new collides sideways.
class GrowsWithText : public Component {
public:
    float room = 1;  // the share of the parent's height the grown box may fill
};

enum class TextAlign { Left, Center, Right };

class Text : public Component {
public:
    std::string text;
    float fontSize = 48;  // reference pixels
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    bool bold = false;
};

// Drop shadow behind the text on the same object.
class TextShadow : public Component {
public:
    Color color{0, 0, 0, 0.5f};
    Vec2 offset{3, -3};
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class Image : public Component {
public:
    std::string sprite;  // name of a built-in shape ("round", "heart", "coin", ...) or empty for a rectangle
    Color color{1, 1, 1, 1};
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
};

class RawImage : public Component {
public:
    std::string texture;  // name of a texture the front end knows (e.g. a captured screen)
    Color color{1, 1, 1, 1};
};

class Button : public Component {
public:
    bool interactable = true;
    // A cover: it takes the presses meant for the widgets under it (a pop-up's backing), and so
    // hides them from the keyboard's focus, but never takes the focus itself.
    bool cover = false;
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    // A press: runs the listeners when interactable and the object is active.
    void Click();
    // Drawn pressed while the pointer holds it (front end state).
    bool pressed = false;
    // Holds the keyboard and gamepad focus (UiFocus).
    bool focused = false;

private:
    std::vector<std::function<void()>> listeners_;
};

class Slider : public Component {
public:
    float minValue = 0, maxValue = 1;
    float value() const { return value_; }
    void SetValue(float v);
    void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

private:
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

class Toggle : public Component {
public:
    bool interactable = true;
    // Holds the keyboard and gamepad focus (UiFocus).
    bool focused = false;
    // A toggle that works as a button (it springs back once used) shows no check box.
    bool showsCheckBox = true;
    bool isOn() const { return isOn_; }
    // Sets the state; listeners run when it changes.
    void SetIsOn(bool on);
    // Sets the state without telling the listeners.
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    void AddListener(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }

private:
    bool isOn_ = true;
    std::vector<std::function<void(bool)>> listeners_;
};

// Opacity of an object and everything under it.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
};

// One run of text in a single colour, from inline tags <color=#RRGGBB[AA]>...</color>.
struct TextSpan {
    std::string text;
    Color color;
};
// Splits text at its colour tags; text outside tags gets baseColor. Tags nest.
std::vector<TextSpan> ParseColorTags(const std::string& text, const Color& baseColor);

}  // namespace qv
