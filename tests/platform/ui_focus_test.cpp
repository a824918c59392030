// Keyboard and gamepad focus over widgets: reading order with wrap, arrows to the nearest widget
// in their direction, Enter presses, covered and hidden widgets are passed over.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui_focus.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {
namespace {

// A 3 x 2 grid of buttons on a 1000 x 1000 canvas, each counting its clicks, and a toggle.
struct FocusFixture {
    World world;
    UiFocus* focus = nullptr;
    GameObject* canvas = nullptr;
    // One counter per button, indexed by the button's number, so a press on the wrong button shows
    // up as a wrong position in the vector.
    std::vector<int> clicks = std::vector<int>(6, 0);

    FocusFixture() {
        world.SetBuildList({{"Menu", nullptr}});
        world.LoadSceneNow(0);
        // The screen matches the canvas reference size, so canvas units and pixels coincide and
        // the positions below can be read directly as pixels.
        world.input().SetScreenSize({1000, 1000});
        canvas = &world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>().referenceSize = {1000, 1000};
        canvas->AddComponent<UIRect>().SetStretched();
        for (int i = 0; i < 6; ++i) {
            // Anchors are fractions of the canvas: for i = 4 the centre is (0.2 + 0.3 * 1, 0.5),
            // or pixel (500, 500), and the button spans 400 to 600 across. Centres 300 apart leave
            // gaps of 100, so no button covers another.
            GameObject& b = world.CreateObject("B" + std::to_string(i), canvas);
            // Row 0 at the top: B0 B1 B2; row 1 below: B3 B4 B5.
            b.AddComponent<UIRect>().SetCentered({0.2f + 0.3f * (i % 3), i < 3 ? 0.8f : 0.5f}, {200, 100});
            // The listener keeps a pointer to this fixture, so the fixture must stay where it was
            // constructed while its buttons can be pressed.
            b.AddComponent<Button>().AddListener([this, i] { ++clicks[static_cast<size_t>(i)]; });
        }
        focus = &world.CreateObject("Focus").AddComponent<UiFocus>();
        world.Frame(1.0 / 60);
    }
    std::string Focused() { return focus->focused() ? focus->focused()->name() : "none"; }
    // Press and release each get their own frame, so a second call with the same key counts as a
    // new press rather than one long hold.
    void Key(const std::string& key) {
        world.input().PressKey(key);
        world.Frame(1.0 / 60);
        world.input().ReleaseKey(key);
        world.Frame(1.0 / 60);
    }
    void Arrow(std::string_view name) {
        world.input().PressButton(name);
        world.Frame(1.0 / 60);
        world.input().ReleaseButton(name);
        world.Frame(1.0 / 60);
    }
};

TEST(UiFocus, TabStepsInReadingOrderAndWrapsBothWays) {
    FocusFixture f;
    EXPECT_EQ(f.Focused(), "none");
    std::vector<std::string> order;
    for (int i = 0; i < 7; ++i) {
        f.Key("tab");
        order.push_back(f.Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"B0", "B1", "B2", "B3", "B4", "B5", "B0"}));
    // Shift is pressed directly and stays down through both frames of the next Key call. Focus has
    // wrapped to B0, so stepping back must wrap to B5.
    f.world.input().PressKey("shift");
    f.Key("tab");
    EXPECT_EQ(f.Focused(), "B5");
    EXPECT_TRUE(f.world.FindByPath("Canvas/B5")->GetComponent<Button>()->focused);
    EXPECT_FALSE(f.world.FindByPath("Canvas/B0")->GetComponent<Button>()->focused) << "the mark moves with the focus";
}

TEST(UiFocus, CloseRowsOfAListAreReadRowByRow) {
    // Two stepper rows 40 pixels apart (a tight settings list), the lower row's "+" a few pixels
    // off its line: each row is read whole, left to right, before the next.
    FocusFixture f;
    for (int i = 0; i < 6; ++i) f.world.FindByPath("Canvas/B" + std::to_string(i))->SetActive(false);
    const struct {
        const char* name;
        Vec2 at;
    } steppers[] = {{"LowerPlus", {0.8f, 0.455f}}, {"UpperPlus", {0.8f, 0.5f}}, {"LowerMinus", {0.2f, 0.46f}},
                    {"UpperMinus", {0.2f, 0.5f}}};
    for (const auto& stepper : steppers) {
        GameObject& b = f.world.CreateObject(stepper.name, f.canvas);
        b.AddComponent<UIRect>().SetCentered(stepper.at, {60, 30});
        b.AddComponent<Button>();
    }
    f.world.Frame(1.0 / 60);
    std::vector<std::string> order;
    for (int i = 0; i < 4; ++i) {
        f.Key("tab");
        order.push_back(f.Focused());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"UpperMinus", "UpperPlus", "LowerMinus", "LowerPlus"}));
}

TEST(UiFocus, ArrowsMoveToTheNearestWidgetInTheirDirection) {
    struct Case {
        std::string_view arrow;
        const char* from;
        const char* to;
    };
    // The cases form a chain, each starting where the one before ended: B0, B1, B4, B3, B0, and B0
    // again.
    const Case cases[] = {{button::kRight, "B0", "B1"}, {button::kDown, "B1", "B4"}, {button::kLeft, "B4", "B3"},
                          {button::kUp, "B3", "B0"},    {button::kLeft, "B0", "B0"}};  // nothing further left
    FocusFixture f;
    f.Key("tab");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrow) + " from " + c.from);
        // This stops the test at the first broken link, as later cases would start from the wrong
        // widget.
        ASSERT_EQ(f.Focused(), c.from);
        f.Arrow(c.arrow);
        EXPECT_EQ(f.Focused(), c.to);
    }
}

TEST(UiFocus, EnterPressesTheFocusedButtonAndFlipsAToggle) {
    FocusFixture f;
    f.Key("tab");
    f.Key("tab");
    f.Key("return");
    EXPECT_EQ(f.clicks, (std::vector<int>{0, 1, 0, 0, 0, 0}));
    GameObject& t = f.world.CreateObject("Toggle", f.canvas);
    t.AddComponent<UIRect>().SetCentered({0.5f, 0.1f}, {200, 100});
    auto& toggle = t.AddComponent<Toggle>();
    // Starting from off makes the final check meaningful, since only the press can turn the toggle
    // on.
    toggle.SetIsOnWithoutNotify(false);
    f.world.Frame(1.0 / 60);
    while (f.Focused() != "Toggle") f.focus->Step(false);
    f.Key("return");
    EXPECT_TRUE(toggle.isOn());
}

TEST(UiFocus, CoveredHiddenAndDisabledWidgetsAreNotCandidates) {
    FocusFixture f;
    // A dialog over B0 and B1 that takes presses; B2 hidden; B3 not interactable.
    GameObject& dialog = f.world.CreateObject("Dialog", f.canvas);
    // The dialog spans x 0 to 700 and y 700 to 900, which encloses B0 (100 to 300) and B1 (400 to
    // 600) entirely.
    dialog.AddComponent<UIRect>().SetCentered({0.35f, 0.8f}, {700, 200});
    dialog.AddComponent<Button>();
    GameObject& ok = f.world.CreateObject("Ok", &dialog);
    ok.AddComponent<UIRect>().SetCentered({0.5f, 0.5f}, {100, 50});
    ok.AddComponent<Button>();
    f.world.FindByPath("Canvas/B2")->SetActive(false);
    f.world.FindByPath("Canvas/B3")->GetComponent<Button>()->interactable = false;
    std::vector<std::string> names;
    for (GameObject* o : f.focus->Candidates()) names.push_back(o->name());
    // Dialog and Ok share the centre (350, 800), and the parent is listed before its child.
    EXPECT_EQ(names, (std::vector<std::string>{"Dialog", "Ok", "B4", "B5"}));
    // A focused widget whose panel closes loses the focus.
    f.focus->Step(false);
    f.focus->Step(false);
    ASSERT_EQ(f.Focused(), "Ok");
    // Only the parent is switched off, so focus has to notice an inactive ancestor. It drops to
    // none instead of moving on to B4.
    dialog.SetActive(false);
    f.world.Frame(1.0 / 60);
    EXPECT_EQ(f.Focused(), "none");
    EXPECT_FALSE(ok.GetComponent<Button>()->focused);
}

}  // namespace
}  // namespace qv
