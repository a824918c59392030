// The window front end's parts that need no display: touch records, text
// direction, the web page opener's address check, mesh winding, the view
// matrix and the UI's hit tests and clicks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/mesh_shapes.h"
#include "frontend/open_url.h"
#include "frontend/render_math.h"
#include "frontend/text_direction.h"
#include "frontend/touch_tracker.h"
#include "frontend/ui_interaction.h"
#include "frontend/ui_layout.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {
namespace {

std::vector<Touch> Frame(TouchTracker& tracker, Input& input) {
    tracker.FeedFrame(input);
    input.BeginFrame();
    return input.touches();
}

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
    EXPECT_EQ(tracker.FreeId(), 1);
}

TEST(TextDirection, HebrewAndArabicReadRightToLeftAndMixedLinesSplitByScript) {
    EXPECT_EQ(DetectScript("Play"), TextScript::Latin);
    EXPECT_EQ(DetectScript("  12 שלום"), TextScript::Hebrew);
    EXPECT_EQ(DetectScript("مرحبا"), TextScript::Arabic);
    EXPECT_EQ(DetectScript("123 !"), TextScript::Latin);
    auto runs = SplitByScript("שלום 3 مرحبا Bytes");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "שלום 3 ");
    EXPECT_EQ(runs[0].script, TextScript::Hebrew);
    EXPECT_EQ(runs[1].script, TextScript::Arabic);
    EXPECT_EQ(runs[2].text, "Bytes");
    // A cut-off UTF-8 sequence must not read past the end.
    EXPECT_EQ(DetectScript(std::string("\xD7", 1)), TextScript::Latin);
}

TEST(OpenUrl, OnlyWholeWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true}, {"http://example.org", true},
        {"https://", false},                   {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},        {"--help", false},
        {"https://a.org/x y", false},          {"https://a.org/\n--new", false},
        {"HTTPS://upper.org", false},          {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsWebAddress(c.url), c.accepted) << c.url;
    EXPECT_FALSE(OpenUrl("ftp://example.org"));
}

TEST(MeshShapes, EveryTriangleFacesOutwardThroughTheMirroredView) {
    for (MeshShape shape : {MeshShape::Box, MeshShape::Cylinder, MeshShape::Sphere, MeshShape::Capsule,
                            MeshShape::Plane}) {
        MeshData mesh = BuildMesh(shape);
        ASSERT_FALSE(mesh.indices.empty());
        ASSERT_EQ(mesh.indices.size() % 3, 0u);
        int inward = 0;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            auto at = [&](size_t k) {
                const MeshVertex& v = mesh.vertices[mesh.indices[i + k]];
                // Capsule halves are apart when drawn.
                return Vec3{v.position[0], v.position[1] + v.capSide * 0.5f, v.position[2]};
            };
            Vec3 a = at(0), b = at(1), c = at(2);
            Vec3 centre = (a + b + c) / 3;
            Vec3 facing = Cross(b - a, c - a);
            if (Length(facing) < 1e-9f) continue;
            // Outward is away from the centre (up for the plane); the view's z
            // mirror turns the engine's clockwise into GL's counter-clockwise.
            Vec3 outward = shape == MeshShape::Plane ? Vec3{0, 1, 0} : centre;
            if (Dot(facing, outward) > 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << "shape " << static_cast<int>(shape);
        for (const MeshVertex& v : mesh.vertices)
            for (float p : v.position) ASSERT_LE(std::fabs(p), 0.5f + 1e-5f);
    }
}

TEST(RenderMath, TheViewPutsWhatIsAheadInFrontAndRightOnTheRight) {
    Mat4 view = ViewMatrix({0, 2, -5}, Quat::Euler(0, 90, 0));  // looking along +x
    auto eye = [&](Vec3 p) {
        return Vec3{view.at(0, 0) * p.x + view.at(0, 1) * p.y + view.at(0, 2) * p.z + view.at(0, 3),
                    view.at(1, 0) * p.x + view.at(1, 1) * p.y + view.at(1, 2) * p.z + view.at(1, 3),
                    view.at(2, 0) * p.x + view.at(2, 1) * p.y + view.at(2, 2) * p.z + view.at(2, 3)};
    };
    EXPECT_NEAR(eye({10, 2, -5}).z, -10, 1e-4);  // GL looks down -z
    EXPECT_GT(eye({10, 2, -8}).x, 0);             // facing +x, the right hand points to -z
    Frustum frustum(Perspective(60, 16.0f / 9, 0.3f, 400) * view);
    EXPECT_TRUE(frustum.Intersects({10, 2, -5}, 0.5f));
    EXPECT_FALSE(frustum.Intersects({-10, 2, -5}, 0.5f));
    EXPECT_FALSE(frustum.Intersects({500, 2, -5}, 0.5f));
}

// A canvas with a button, a disabled button, a toggle and a slider, laid out at 1000 x 1000.
class UiFixture : public ::testing::Test {
protected:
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
        ui.SetScreen({1000, 1000});
    }
    GameObject& Add(const char* name, Vec2 anchor) {
        GameObject& o = world.CreateObject(name, canvas);
        o.AddComponent<UIRect>().SetCentered(anchor, {200, 100});
        return o;
    }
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
    ui.PointerMove(1, {600, 500});
    EXPECT_FALSE(button->pressed);
    ui.PointerUp(1, {600, 500});
    EXPECT_EQ(clicks, 0);
    ASSERT_TRUE(ui.PointerDown(1, {250, 500}));
    ui.PointerUp(1, {260, 510});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->pressed);
}

TEST_F(UiFixture, PressesOffInteractableWidgetsAreLeftForTouches) {
    EXPECT_FALSE(ui.PointerDown(1, {500, 800}));  // empty canvas
    EXPECT_FALSE(ui.PointerDown(2, {750, 500}));  // disabled button
    canvas->AddComponent<CanvasGroup>().interactable = false;
    EXPECT_FALSE(ui.PointerDown(3, {250, 500}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, TogglesFlipAndSlidersFollowThePointer) {
    ASSERT_TRUE(toggle->isOn());
    ASSERT_TRUE(ui.PointerDown(1, {250, 200}));
    ui.PointerUp(1, {250, 200});
    EXPECT_FALSE(toggle->isOn());
    ASSERT_TRUE(ui.PointerDown(2, {700, 200}));  // the slider spans x 650..850
    EXPECT_NEAR(slider->value(), 0.25f, 1e-5);
    ui.PointerMove(2, {2000, 200});
    EXPECT_NEAR(slider->value(), 1.0f, 1e-5);
    ui.PointerUp(2, {-1e9f, -1e9f});
    EXPECT_NEAR(slider->value(), 1.0f, 1e-5);
}

TEST_F(UiFixture, GroupOpacityMultipliesDownTheTreeAndHiddenGroupsDrawNothing) {
    canvas->AddComponent<CanvasGroup>().alpha = 0.5f;
    button->gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    std::vector<UiNode> nodes;
    BuildUiLayout(world, {1000, 1000}, nodes);
    ASSERT_EQ(nodes.size(), 5u);
    EXPECT_FLOAT_EQ(nodes[1].alpha, 0.25f);
    EXPECT_FLOAT_EQ(nodes[2].alpha, 0.5f);
    EXPECT_FLOAT_EQ(nodes[1].rect.x, 150);
    button->gameObject().GetComponent<CanvasGroup>()->alpha = 0;
    BuildUiLayout(world, {1000, 1000}, nodes);
    EXPECT_EQ(nodes.size(), 4u);
    EXPECT_FALSE(ui.PointerDown(1, {250, 500}));
}

}  // namespace
}  // namespace qv
