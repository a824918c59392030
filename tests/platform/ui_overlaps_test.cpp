// The layout's clash check: what it counts as seen and which pairs it reports, so a panel test
// that finds nothing found nothing because nothing is there.

#include "platform/ui_overlaps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {
namespace {

// A 1000 x 1000 canvas with a titled pop-up whose rows are a caption and a button.
struct Screen {
    World world;
    GameObject* canvas = nullptr;

    Screen() {
        world.SetBuildList({{"Menu", nullptr}});
        world.LoadSceneNow(0);
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>().referenceSize = {1000, 1000};
        canvas->AddComponent<UIRect>().SetStretched();
    }
    GameObject& Add(const std::string& name, Vec2 anchor, Vec2 size, GameObject* parent = nullptr) {
        GameObject& object = world.CreateObject(name, parent ? parent : canvas);
        object.AddComponent<UIRect>().SetCentered(anchor, size);
        return object;
    }
    Text& Label(const std::string& name, Vec2 anchor, Vec2 size, GameObject* parent = nullptr) {
        Text& text = Add(name, anchor, size, parent).AddComponent<Text>();
        text.text = name;
        return text;
    }
    std::vector<std::string> Clashes(const DrawnTexts& drawn = {}) {
        std::vector<UiNode> layout;
        BuildUiLayout(world, {1000, 1000}, layout);
        std::vector<std::string> found;
        for (const WidgetClash& clash : FindClashes(SeenWidgets(layout, {1000, 1000}, drawn), {1000, 1000}))
            found.push_back(clash.first + " | " + clash.second);
        return found;
    }
};

TEST(UiOverlaps, ReportsOverlappingNeighboursButNotAButtonAndItsLabel) {
    Screen s;
    GameObject& button = s.Add("Play", {0.5f, 0.5f}, {300, 100});
    button.AddComponent<Button>();
    s.Label("Caption", {0.5f, 0.5f}, {280, 80}, &button);
    EXPECT_TRUE(s.Clashes().empty());
    s.Label("Hint", {0.5f, 0.56f}, {300, 60});  // reaches 20 pixels into the button, 10 into its label
    EXPECT_EQ(s.Clashes(), (std::vector<std::string>{"Canvas/Play | Canvas/Hint", "Canvas/Play/Caption | Canvas/Hint"}));
}

TEST(UiOverlaps, ATextIsTakenWhereItWasDrawnAndAnEmptyOneIsNotSeen) {
    Screen s;
    Text& left = s.Label("Left", {0.3f, 0.5f}, {200, 50});
    s.Label("Right", {0.6f, 0.5f}, {200, 50});
    EXPECT_TRUE(s.Clashes().empty());
    // Drawn wider than its box (a long word at its smallest size), it reaches its neighbour.
    EXPECT_EQ(s.Clashes({{&left.gameObject(), Rect{200, 475, 320, 50}}}), (std::vector<std::string>{"Canvas/Left | Canvas/Right"}));
    left.text.clear();
    EXPECT_TRUE(s.Clashes({{&left.gameObject(), Rect{200, 475, 320, 50}}}).empty());
}

TEST(UiOverlaps, APopUpsBackingHidesWhatItHoldsWholeAndNothingElse) {
    Screen s;
    s.Label("Under", {0.5f, 0.5f}, {200, 50});
    s.Label("PeeksOut", {0.5f, 0.21f}, {200, 50});  // half below the pop-up's edge
    GameObject& popup = s.Add("Popup", {0.5f, 0.5f}, {600, 600});
    popup.AddComponent<Button>().cover = true;
    s.Label("Row", {0.5f, 0.5f}, {400, 50}, &popup);
    s.Label("Bottom", {0.5f, 0.05f}, {400, 50}, &popup);
    EXPECT_EQ(s.Clashes(), (std::vector<std::string>{"Canvas/PeeksOut | Canvas/Popup/Bottom"}));
    // Without the cover the pop-up is see-through: what is under it shows through its rows.
    popup.GetComponent<Button>()->cover = false;
    EXPECT_EQ(s.Clashes(), (std::vector<std::string>{"Canvas/Under | Canvas/Popup", "Canvas/Under | Canvas/Popup/Row",
                                                      "Canvas/PeeksOut | Canvas/Popup",
                                                      "Canvas/PeeksOut | Canvas/Popup/Bottom"}));
}

TEST(UiOverlaps, AWidgetPastTheScreensEdgeIsReported) {
    Screen s;
    s.Label("Inside", {0.5f, 0.5f}, {200, 50});
    s.Label("Cut", {0.97f, 0.5f}, {200, 50});
    EXPECT_EQ(s.Clashes(), (std::vector<std::string>{"Canvas/Cut | "}));
}

}  // namespace
}  // namespace qv
