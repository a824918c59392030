// Widgets: colour tags, anchored rectangles that scale with the screen,
// buttons and toggles driven by tests as a player would.

#include <gtest/gtest.h>

#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {
namespace {

TEST(ColorTags, SplitTextIntoColouredSpansAndKeepBrokenTagsAsText) {
    Color white{1, 1, 1, 1};
    auto spans = ParseColorTags("Buy <color=#FFC729>500 Bytes</color>?", white);
    ASSERT_EQ(spans.size(), 3u);
    EXPECT_EQ(spans[0].text, "Buy ");
    EXPECT_EQ(spans[1].text, "500 Bytes");
    EXPECT_EQ(spans[1].color, Color::Hex(0xFFC729));
    EXPECT_EQ(spans[2].color, white);

    // Eight digits carry the alpha last: 80 is 128 of 255, about 0.5. Closing the inner tag
    // returns to the outer tag's colour, not to white, so c matches a.
    auto nested = ParseColorTags("<color=#FF000080>a<color=#00FF00>b</color>c</color>", white);
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_NEAR(nested[0].color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(nested[2].color, nested[0].color);

    // X, Y and Z are not hex digits; the closing tag left without a partner stays text too, so the
    // whole string is one span.
    auto broken = ParseColorTags("<color=#XYZ>x</color>", white);
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_EQ(broken[0].text, "<color=#XYZ>x</color>") << "an unreadable tag is shown, not swallowed";
}

TEST(UIRects, AnchorInsideTheParentAndScaleWithTheScreen) {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceSize = {1080, 1920};
    canvas.AddComponent<UIRect>().SetStretched();
    GameObject& button = world.CreateObject("Button", &canvas);
    auto& rect = button.AddComponent<UIRect>();
    rect.SetCentered({0.5f, 0.25f}, {200, 100});
    // The centre is 0.5 * 1080 = 540 and 0.25 * 1920 = 480; taking off half of 200 x 100 puts the
    // corner at 440, 430.
    Rect onReference = rect.ScreenRect({1080, 1920});
    EXPECT_FLOAT_EQ(onReference.x, 440);
    EXPECT_FLOAT_EQ(onReference.y, 430);
    EXPECT_FLOAT_EQ(onReference.width, 200);
    Rect onHalf = rect.ScreenRect({540, 960});
    EXPECT_FLOAT_EQ(onHalf.width, 100) << "half the screen, half the size";
    EXPECT_FLOAT_EQ(onHalf.x + onHalf.width / 2, 270) << "still centred";
}

// A box that grows with the text size: as tall as the text scale asks while its parent has room,
// its rows stretched with it, its width and the normal size untouched.
TEST(UIRects, ABoxGrowsWithTheTextSizeAsFarAsItsParentHasRoom) {
    World world;
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>().referenceSize = {1000, 1000};
    canvas.AddComponent<UIRect>().SetStretched();
    GameObject& box = world.CreateObject("Box", &canvas);
    box.AddComponent<UIRect>().SetCentered({0.5f, 0.5f}, {600, 300});
    box.AddComponent<GrowsWithText>().room = 0.9f;
    GameObject& row = world.CreateObject("Row", &box);
    auto& rowRect = row.AddComponent<UIRect>();
    rowRect.SetCentered({0.5f, 0.75f}, {400, 50});
    // The same as the reference size, so the canvas scale is 1 and the growth comes from the text
    // scale alone.
    const Vec2 screen{1000, 1000};
    // A scale below 1 leaves the 300 as it is; 4 would ask for 1200 but stops at 0.9 * 1000 = 900.
    const struct {
        float textScale;
        float boxHeight;  // 300 grown by the text scale, at most to 90 % of the screen
    } kCases[] = {{1, 300}, {0.8f, 300}, {2, 600}, {4, 900}};
    for (const auto& c : kCases) {
        // ScreenRect must work from the scale set at that moment: no frame is run between the
        // change and the query.
        world.renderSettings().textScale = c.textScale;
        const Rect grown = box.GetComponent<UIRect>()->ScreenRect(screen);
        EXPECT_FLOAT_EQ(grown.height, c.boxHeight) << "text scale " << c.textScale;
        EXPECT_FLOAT_EQ(grown.width, 600) << "text scale " << c.textScale;
        EXPECT_FLOAT_EQ(grown.y + grown.height / 2, 500) << "grown about its anchor";
        const Rect placed = rowRect.ScreenRect(screen);
        // The row follows the growth the box got, not the one asked for: at scale 4 the box
        // triples, so the row is 150 high, centred at 50 + 900 * 0.75 = 725.
        EXPECT_FLOAT_EQ(placed.height, 50 * c.boxHeight / 300) << "a row grows with its box";
        EXPECT_FLOAT_EQ(placed.y + placed.height / 2, grown.y + grown.height * 0.75f) << "and keeps its place in it";
        EXPECT_FLOAT_EQ(placed.width, 400);
    }
}

TEST(Buttons, ClickRunsListenersOnlyWhenInteractableAndActive) {
    World world;
    GameObject& o = world.CreateObject("Play");
    auto& button = o.AddComponent<Button>();
    int clicks = 0;
    button.AddListener([&] { ++clicks; });
    button.Click();
    button.interactable = false;
    button.Click();
    // Made interactable again so that the inactive object is the one reason left to refuse the
    // third click.
    button.interactable = true;
    o.SetActive(false);
    button.Click();
    EXPECT_EQ(clicks, 1);

    // The object is still inactive here, and setting the toggle from code notifies its listeners
    // all the same, unlike the button's click.
    auto& toggle = o.AddComponent<Toggle>();
    std::vector<bool> changes;
    toggle.AddListener([&](bool on) { changes.push_back(on); });
    toggle.SetIsOn(true);  // already on: no change
    toggle.SetIsOn(false);
    toggle.SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes, std::vector<bool>{false});
}

}  // namespace
}  // namespace qv
