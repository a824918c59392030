// The scene renderer's surface patterns, drawn for real (llvmpipe on a virtual display): each
// pattern has a program of its own, and a wall painted with it must show that pattern's share of
// its colour, not a neighbour's, nor none.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/gl_window.h"
#include "frontend/screenshot.h"
#include "platform/world.h"
#include "tests/window/display_test.h"
#include "tests/window/virtual_display.h"

namespace qv {
namespace {

constexpr int kWidth = 320, kHeight = 160;

struct PatternCase {
    SurfacePattern pattern;
    double share;      // of the wall's pixels in the pattern colour
    bool bandsUpright;  // the colour changes across the picture, hardly ever down it
};

class WindowScenePatternsTest : public test::DisplayTest {
protected:
    WindowScenePatternsTest() : DisplayTest("the pattern test", "patterns") {}

    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::string error;
        setenv("DISPLAY", display_.name().c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        window_ = std::make_unique<GlWindow>();
        ASSERT_TRUE(window_->Open("patterns", kWidth, kHeight, false, error)) << error;
        drawing_ = std::make_unique<Drawing>();
        ASSERT_TRUE(drawing_->Init(error)) << error;
    }
    void TearDown() override {
        // The window goes before its display, or Xlib ends the process.
        drawing_.reset();
        window_.reset();
        DisplayTest::TearDown();
    }

    // A wall across the default view, black with the pattern in white, unlit so the colours stay
    // exact. Returns, over the middle of the picture, the share of white pixels and the share of
    // the changes of colour between neighbours that are between a pixel and the one below it.
    std::pair<double, double> DrawWall(SurfacePattern pattern) {
        World world;
        GameObject& wall = world.CreateObject("Wall");
        // The view without a camera looks from (0, 3, -6) 15 degrees down: this wall fills it.
        wall.transform().SetLocalPosition({0, 1.4f, 0});
        wall.transform().SetLocalScale({12, 8, 0.2f});
        auto& mesh = wall.AddComponent<MeshRenderer>();
        mesh.shape = MeshShape::Box;
        mesh.color = {0, 0, 0, 1};
        mesh.pattern = pattern;
        mesh.patternColor = {1, 1, 1, 1};
        mesh.textureScale = {24, 16};
        mesh.unlit = true;
        drawing_->scene.Draw(world.TakeDrawList(), kWidth, kHeight);
        const std::vector<unsigned char> rgba = ReadBackBuffer(drawing_->gl, kWidth, kHeight);
        const auto white = [&](int x, int y) { return rgba[static_cast<size_t>((y * kWidth + x) * 4)] == 255; };

        int whites = 0, pixels = 0, across = 0, down = 0;
        for (int y = kHeight * 3 / 10; y < kHeight * 7 / 10; ++y)
            for (int x = kWidth * 3 / 10; x < kWidth * 7 / 10; ++x) {
                const unsigned char red = rgba[static_cast<size_t>((y * kWidth + x) * 4)];
                EXPECT_TRUE(red == 0 || red == 255) << "not the wall's colours at " << x << "," << y;
                whites += white(x, y);
                ++pixels;
                across += white(x, y) != white(x + 1, y);
                down += white(x, y) != white(x, y + 1);
            }
        return {static_cast<double>(whites) / pixels, across + down ? static_cast<double>(down) / (across + down) : 0};
    }

    std::unique_ptr<GlWindow> window_;
    std::unique_ptr<Drawing> drawing_;
};

TEST_F(WindowScenePatternsTest, EachPatternShowsItsOwnShareOfThePatternColour) {
    // Stripes: half of each cell across u. Windows: 0.6 by 0.5 of each cell. Checker: every
    // other cell. Dashes: a 0.06 wide line, half of each cell long. Chevrons: a band 0.3 of each
    // cell high. Crosses: two diagonals, a third of each cell.
    const PatternCase cases[] = {
        {SurfacePattern::Plain, 0.0, false},   {SurfacePattern::Stripes, 0.5, true},
        {SurfacePattern::Windows, 0.3, false}, {SurfacePattern::Checker, 0.5, false},
        {SurfacePattern::Dashes, 0.03, false},  {SurfacePattern::Chevrons, 0.3, false},
        {SurfacePattern::Crosses, 0.33, false},
    };
    for (const PatternCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.pattern));
        const auto [share, changesDown] = DrawWall(c.pattern);
        // Cells cut at the edges of the sampled middle move the share a little.
        EXPECT_NEAR(share, c.share, 0.25 * c.share);
        // The view looks down at the wall, so upright stripes lean a little away from the middle.
        if (c.bandsUpright) {
            EXPECT_LT(changesDown, 0.1);
        } else if (c.pattern != SurfacePattern::Plain) {
            EXPECT_GT(changesDown, 0.15);
        }
    }
}

}  // namespace
}  // namespace qv
