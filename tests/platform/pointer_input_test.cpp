// Pointers in the engine layer: touch records from presses, the widgets' hit
// tests, and the clicks they queue for the frame's input phase, as mouse,
// fingers and scripted touches meet them in both window mode and headless.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/pointer_router.h"
#include "platform/touch_tracker.h"
#include "platform/ui_interaction.h"
#include "platform/ui_layout.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {
namespace {

// FeedFrame hands the pointer records to the input and BeginFrame then makes them this frame's
// touches, so the order matters. The list is returned as a copy, which later frames leave alone.
std::vector<Touch> Frame(TouchTracker& tracker, Input& input) {
    tracker.FeedFrame(input);
    input.BeginFrame();
    return input.touches();
}

// Press, move and release all fall between two frames. The first frame reports the press where it
// began, at x 10, and holds the end back, so that a reader sees the touch begin before it ends.
// The second reports the end at x 90 with the whole way, 90 - 10 = 80, as its delta.
TEST(TouchTracker, AQuickClickStillBeginsThenEndsOnTheNextFrame) {
    TouchTracker tracker;
    Input input;
    tracker.Press(0, {10, 20});
    tracker.Move(0, {40, 20});
    tracker.Release(0, {90, 25});
    auto first = Frame(tracker, input);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].phase, TouchPhase::Began);
    EXPECT_EQ(first[0].position.x, 10);
    auto second = Frame(tracker, input);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].phase, TouchPhase::Ended);
    EXPECT_EQ(second[0].position.x, 90);
    EXPECT_EQ(second[0].deltaPosition.x, 80);
    EXPECT_TRUE(Frame(tracker, input).empty());
}

TEST(TouchTracker, AHeldFingerReportsEveryFrameAndTwoFingersKeepTheirIds) {
    TouchTracker tracker;
    Input input;
    tracker.Press(0, {0, 0});
    Frame(tracker, input);
    tracker.Press(1, {500, 500});
    auto frame = Frame(tracker, input);
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(frame[1].phase, TouchPhase::Began);
    EXPECT_EQ(frame[1].fingerId, 1);
    tracker.Move(0, {3, 4});
    frame = Frame(tracker, input);
    EXPECT_EQ(frame[0].phase, TouchPhase::Moved);
    EXPECT_EQ(frame[0].deltaPosition.y, 4);
    EXPECT_EQ(frame[1].phase, TouchPhase::Stationary);
    tracker.Cancel(1);
    frame = Frame(tracker, input);
    EXPECT_EQ(frame[1].phase, TouchPhase::Canceled);
    // Finger 0 is still down, so the free id is that of the cancelled finger, now that its end has
    // been reported.
    EXPECT_EQ(tracker.FreeId(), 1);
}

// A canvas with a button, a disabled button, a toggle and a slider, laid out at 1000 x 1000.
class UiFixture : public ::testing::Test {
protected:
    // Reference size and screen are both 1000 x 1000, so an anchor times 1000 is a pixel: Play is
    // centred at 250, 500 and, being 200 x 100, covers x 150 to 350 and y 450 to 550. Both buttons
    // count into the same clicks, so a click on the disabled one would show too.
    void SetUp() override {
        GameObject& canvasObject = world.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>().referenceSize = {1000, 1000};
        canvasObject.AddComponent<UIRect>().SetStretched();
        canvas = &canvasObject;
        button = &Add("Play", {0.25f, 0.5f}).AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        disabled = &Add("Locked", {0.75f, 0.5f}).AddComponent<Button>();
        disabled->interactable = false;
        disabled->AddListener([this] { ++clicks; });
        toggle = &Add("Music", {0.25f, 0.2f}).AddComponent<Toggle>();
        slider = &Add("Volume", {0.75f, 0.2f}).AddComponent<Slider>();
        world.input().SetScreenSize({1000, 1000});
    }
    GameObject& Add(const char* name, Vec2 anchor) {
        GameObject& o = world.CreateObject(name, canvas);
        o.AddComponent<UIRect>().SetCentered(anchor, {200, 100});
        return o;
    }
    static constexpr double kFrame = 1.0 / 60;
    World world;
    UiInteraction ui{world};
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    Button* disabled = nullptr;
    Toggle* toggle = nullptr;
    Slider* slider = nullptr;
    int clicks = 0;
};

TEST_F(UiFixture, AButtonClicksOnReleaseOverItselfOnly) {
    ASSERT_TRUE(ui.PointerDown(1, {250, 500}));
    EXPECT_TRUE(button->pressed);
    // Dragging off springs the button back while the pointer is still held, and the release out
    // there queues no click.
    ui.PointerMove(1, {600, 500});
    EXPECT_FALSE(button->pressed);
    ui.PointerUp(1, {600, 500});
    world.Frame(kFrame);
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(ui.PointerDown(1, {250, 500}));
    ui.PointerUp(1, {260, 510});
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(clicks, 0) << "a click waits for the frame";
    world.Frame(kFrame);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PressesOffInteractableWidgetsAreLeftForTouches) {
    EXPECT_FALSE(ui.PointerDown(1, {500, 800}));  // empty canvas
    EXPECT_FALSE(ui.PointerDown(2, {750, 500}));  // disabled button
    // A group on the canvas reaches the widgets below it, so the otherwise usable button refuses
    // the press.
    canvas->AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(ui.PointerDown(3, {250, 500}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, TogglesFlipAndSlidersFollowThePointer) {
    ASSERT_TRUE(toggle->isOn());
    ASSERT_TRUE(ui.PointerDown(1, {250, 200}));
    ui.PointerUp(1, {250, 200});
    EXPECT_TRUE(toggle->isOn()) << "a flip waits for the frame";
    world.Frame(kFrame);
    EXPECT_FALSE(toggle->isOn());
    ASSERT_TRUE(ui.PointerDown(2, {700, 200}));  // the slider spans x 650..850
    world.Frame(kFrame);
    // 700 is 50 into the slider's 200, hence 0.25; the later move to 2000 is past the end and
    // stops at 1.
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5);
    ui.PointerMove(2, {2000, 200});
    world.Frame(kFrame);
    EXPECT_NEAR(slider->value(), 1.0f, 1e-5);
    // The release lies far to the left, so a value taken from it would drop to 0; the slider must
    // keep what the last move set.
    ui.PointerUp(2, {-1e9f, -1e9f});
    world.Frame(kFrame);
    EXPECT_NEAR(slider->value(), 1.0f, 1e-5);
}

TEST_F(UiFixture, GroupOpacityMultipliesDownTheTreeAndHiddenGroupsDrawNothing) {
    canvas->AddComponent<CanvasGroup>().alpha = 0.5f;
    button->gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    std::vector<UiNode> nodes;
    BuildUiLayout(world, {1000, 1000}, nodes);
    // The canvas comes first, then its four widgets in the order they were made. Play gets 0.5 *
    // 0.5 from the canvas and its own group, Locked only the canvas's 0.5, and Play's left edge is
    // 250 - 100 = 150.
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_FLOAT_EQ(nodes[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(nodes[2].alpha, 0.5f);
    EXPECT_FLOAT_EQ(nodes[1].rect.x, 150);
    // At opacity 0 the button drops out of the layout, which is filled anew rather than added to,
    // and a press there is no longer claimed.
    button->gameObject().GetComponent<CanvasGroup>()->alpha = 0;
    BuildUiLayout(world, {1000, 1000}, nodes);
    EXPECT_EQ(nodes.size(), 4u);
    EXPECT_FALSE(ui.PointerDown(1, {250, 500}));
}

// Logs its per-frame calls next to the clicks, to see where in the frame a click runs.
class FrameRecorder : public Behaviour {
public:
    std::vector<std::string>* log = nullptr;
    void OnFrame() override { log->push_back("frame"); }
};

TEST_F(UiFixture, AClickRunsAtTheInputPhaseWithThisFramesInputBeforeThePerFrameHandlers) {
    std::vector<std::string> log;
    world.CreateObject("Recorder").AddComponent<FrameRecorder>().log = &log;
    world.Frame(kFrame);  // the recorder starts
    log.clear();
    // The listener asks for the key to show that a click sees input queued before the same frame.
    button->AddListener([&] { log.push_back(world.input().GetKeyDown("x") ? "click with x" : "click"); });

    ASSERT_TRUE(ui.PointerDown(1, {250, 500}));
    ui.PointerUp(1, {250, 500});
    world.input().PressKey("x");
    EXPECT_TRUE(log.empty());
    world.Frame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"click with x", "frame"}));
    world.Frame(kFrame);
    EXPECT_EQ(log.size(), 3u) << "a click runs once";
}

TEST_F(UiFixture, AWidgetHiddenOrDestroyedBeforeTheFrameDropsItsQueuedAction) {
    ASSERT_TRUE(ui.PointerDown(1, {250, 500}));
    ui.PointerUp(1, {250, 500});
    // One widget is hidden and the other destroyed after its release has queued an action, so its
    // state has to be checked when the action is due, not only when it is queued.
    button->gameObject().SetActive(false);
    ASSERT_TRUE(ui.PointerDown(2, {250, 200}));
    ui.PointerUp(2, {250, 200});
    world.Destroy(toggle->gameObject());
    world.Frame(kFrame);
    world.Frame(kFrame);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(world.widgetActions().empty());
}

TEST_F(UiFixture, TheRouterGivesWidgetPressesToTheUiAndTheRestToTheTouchList) {
    PointerRouter pointers(world);
    pointers.Press(7, {250, 500});   // on the button
    pointers.Press(8, {500, 800});   // on nothing
    pointers.Move(7, {255, 500});
    pointers.Release(7, {255, 500});
    pointers.FeedFrame(world.input());
    world.Frame(kFrame);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(world.input().GetTouch(0).position.x, 500);

    // Losing focus: the held touch cancels and a held button springs back unclicked.
    pointers.Press(9, {250, 500});
    EXPECT_TRUE(button->pressed);
    // Pointer 8 has been down since the first part, so it is the one touch reported as cancelled;
    // pointer 9 belongs to the button and adds none.
    pointers.CancelAll();
    pointers.FeedFrame(world.input());
    world.Frame(kFrame);
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(clicks, 1);
    ASSERT_EQ(world.input().touchCount(), 1);
    EXPECT_EQ(world.input().GetTouch(0).phase, TouchPhase::Canceled);
}

}  // namespace
}  // namespace qv
