// The window front end's parts that need no display: text direction, the web
// page opener's address check, mesh winding, the view matrix, the sky band and the PNG writer.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <stb_image.h>

#include "frontend/mesh_shapes.h"
#include "frontend/open_url.h"
#include "frontend/render_math.h"
#include "frontend/screenshot.h"
#include "frontend/text_direction.h"

namespace qv {
namespace {

TEST(TextDirection, HebrewAndArabicReadRightToLeftAndMixedLinesSplitByScript) {
    EXPECT_EQ(DetectScript("Play"), TextScript::Latin);
    EXPECT_EQ(DetectScript("  12 שלום"), TextScript::Hebrew);
    EXPECT_EQ(DetectScript("مرحبا"), TextScript::Arabic);
    EXPECT_EQ(DetectScript("123 !"), TextScript::Latin);
    auto runs = SplitByScript("שלום 3 مرحبا Bytes");
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0].text, "שלום ");
    EXPECT_EQ(runs[0].script, TextScript::Hebrew);
    EXPECT_EQ(runs[1].text, "3");
    EXPECT_EQ(runs[2].text, " ");
    EXPECT_EQ(runs[2].script, TextScript::Hebrew);
    EXPECT_EQ(runs[3].script, TextScript::Arabic);
    EXPECT_EQ(runs[4].text, "Bytes");
    // A number inside Arabic is its own left-to-right run, so "10" does not read "01".
    runs = SplitByScript("اقفز فوق 10 عائقًا");
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].script, TextScript::Arabic);
    EXPECT_EQ(runs[1].text, "10");
    EXPECT_EQ(runs[1].script, TextScript::Latin);
    EXPECT_EQ(runs[2].text, " عائقًا");
    EXPECT_EQ(runs[2].script, TextScript::Arabic);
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

// Both PNG paths (file and memory) give back every pixel as it was, alpha dropped: flat areas,
// gradients and noise, on an odd width whose rows do not fall on word boundaries.
TEST(Screenshot, ThePngHoldsExactlyThePixelsWithoutTheirAlpha) {
    constexpr int kWidth = 37, kHeight = 23;
    std::vector<unsigned char> rgba(static_cast<size_t>(kWidth) * kHeight * 4);
    unsigned noise = 12345;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            unsigned char* p = &rgba[(static_cast<size_t>(y) * kWidth + x) * 4];
            noise = noise * 1103515245u + 12345u;
            const bool flat = y < kHeight / 3;
            p[0] = flat ? 40 : static_cast<unsigned char>(x * 7);
            p[1] = flat ? 60 : static_cast<unsigned char>(y * 11);
            p[2] = static_cast<unsigned char>(flat ? 90 : noise >> 24);
            p[3] = static_cast<unsigned char>(x * 3);
        }
    auto expectSamePicture = [&](unsigned char* decoded, int width, int height, const char* path) {
        ASSERT_NE(decoded, nullptr) << path;
        ASSERT_EQ(width, kWidth);
        ASSERT_EQ(height, kHeight);
        int differing = 0;
        for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3)
            for (size_t c = 0; c < 3; ++c) differing += decoded[j + c] != rgba[i + c];
        EXPECT_EQ(differing, 0) << path;
        stbi_image_free(decoded);
    };

    const std::filesystem::path file = std::filesystem::temp_directory_path() / "quorvane-png-test.png";
    std::string error;
    ASSERT_TRUE(WritePng(file.string(), rgba, kWidth, kHeight, error)) << error;
    int width = 0, height = 0, channels = 0;
    unsigned char* fromFile = stbi_load(file.c_str(), &width, &height, &channels, 3);
    expectSamePicture(fromFile, width, height, "file");
    EXPECT_EQ(channels, 3);
    std::filesystem::remove(file);

    std::vector<unsigned char> png;
    ASSERT_TRUE(EncodePng(rgba, kWidth, kHeight, png, error)) << error;
    unsigned char* fromMemory =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &width, &height, &channels, 3);
    expectSamePicture(fromMemory, width, height, "memory");

    EXPECT_FALSE(EncodePng(rgba, kWidth, kHeight + 1, png, error));  // fewer pixels than the size says
    EXPECT_FALSE(error.empty());
}

// The sky band must reach down to every pixel that looks above the fog line, whatever the
// view's tilt, and leave out the ground below it where it can.
TEST(RenderMath, TheSkyBandCoversEveryPixelThatLooksAboveTheFogLine) {
    struct Case {
        const char* name;
        Quat rotation;
        float highestBottom;  // the band may start no higher than this
        float lowestBottom;   // and should leave out the screen below this
    };
    const Case cases[] = {
        {"level", Quat::Euler(0, 0, 0), 1, -0.5f},
        {"the run's camera, looking down", Quat::Euler(15, 0, 0), 1, 0.0f},
        {"rolled", Quat::Euler(10, 20, 30), 1, -1},
        {"looking up", Quat::Euler(-60, 0, 0), -1, -1},
        {"looking straight down", Quat::Euler(90, 0, 0), 1, -1},
    };
    const Vec2 tanHalf{std::tan(30 * kDegToRad) * 16.0f / 9, std::tan(30 * kDegToRad)};
    constexpr float kFogLine = -0.1f;
    for (const Case& c : cases) {
        const Vec3 right = c.rotation * Vec3::Right(), up = c.rotation * Vec3::Up(),
                   forward = c.rotation * Vec3::Forward();
        const float bottom = LowestScreenYLookingAbove(right, up, forward, tanHalf, kFogLine);
        EXPECT_LE(bottom, c.highestBottom) << c.name;
        EXPECT_GE(bottom, c.lowestBottom) << c.name;
        // Every pixel centre of a 1280x720 screen that looks above the line lies inside the band.
        int missed = 0;
        for (int py = 0; py < 720; ++py) {
            const float y = -1 + (static_cast<float>(py) + 0.5f) / 360;
            if (y >= bottom) break;
            for (int px = 0; px < 1280; ++px) {
                const float x = -1 + (static_cast<float>(px) + 0.5f) / 640;
                if (Normalized(forward + right * (x * tanHalf.x) + up * (y * tanHalf.y)).y >= kFogLine) ++missed;
            }
        }
        EXPECT_EQ(missed, 0) << c.name;
    }
}

}  // namespace
}  // namespace qv
