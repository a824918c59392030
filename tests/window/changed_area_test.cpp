// What a frame must draw again when it keeps the last picture: the changed area of two pictures.

#include <gtest/gtest.h>

#include "frontend/changed_area.h"
#include "frontend/render_math.h"

namespace qv {
namespace {

constexpr int kWidth = 1280, kHeight = 720;

// A camera at the origin looking along +z, and one box 10 units ahead.
DrawList OneBoxAhead() {
    DrawList picture;
    picture.view.hasCamera = true;
    picture.view.cameraPosition = {0, 0, 0};
    picture.view.cameraRotation = Quat::Identity();
    // Shape and size keep their defaults; the tests count on a box one unit wide, with its near
    // face at z 9.5.
    DrawnMesh box;
    box.position = {0, 0, 10};
    picture.meshes.push_back(box);
    return picture;
}

// Where a world point lands in window pixels.
Vec2 OnScreen(const DrawList& picture, const Vec3& point) {
    // Dividing by w gives -1 to 1, which is then mapped to 0 to the window size, so a point on the
    // view axis lands at 640, 360. This holds only for points in front of the camera, where w is
    // positive; the depth row is not needed.
    const Mat4 m = PictureViewProjection(picture.view, kWidth, kHeight);
    const float x = m.at(0, 0) * point.x + m.at(0, 1) * point.y + m.at(0, 2) * point.z + m.at(0, 3);
    const float y = m.at(1, 0) * point.x + m.at(1, 1) * point.y + m.at(1, 2) * point.z + m.at(1, 3);
    const float w = m.at(3, 0) * point.x + m.at(3, 1) * point.y + m.at(3, 2) * point.z + m.at(3, 3);
    return {(x / w * 0.5f + 0.5f) * kWidth, (y / w * 0.5f + 0.5f) * kHeight};
}

bool Covers(const PixelArea& area, Vec2 pixel) {
    return pixel.x >= static_cast<float>(area.x0) && pixel.x <= static_cast<float>(area.x1) &&
           pixel.y >= static_cast<float>(area.y0) && pixel.y <= static_cast<float>(area.y1);
}

TEST(ChangedSceneArea, TheSamePictureChangesNothing) {
    const DrawList picture = OneBoxAhead();
    EXPECT_TRUE(ChangedSceneArea(picture, picture, kWidth, kHeight).empty());
}

TEST(ChangedSceneArea, AMovedMeshChangesItsOldAndNewPlaceAndLittleElse) {
    const DrawList before = OneBoxAhead();
    DrawList now = before;
    now.meshes[0].position = {2, 0, 10};
    const PixelArea area = ChangedSceneArea(before, now, kWidth, kHeight);
    // Corners of the near face, which projects larger than the far one: x -0.5 and 0.5 for the old
    // place, 1.5 and 2.5 for the new.
    for (const Vec3& corner : {Vec3{-0.5f, -0.5f, 9.5f}, Vec3{0.5f, 0.5f, 9.5f}, Vec3{1.5f, -0.5f, 9.5f},
                               Vec3{2.5f, 0.5f, 9.5f}})
        EXPECT_TRUE(Covers(area, OnScreen(now, corner))) << corner.x << " " << corner.y;
    EXPECT_FALSE(Covers(area, OnScreen(now, {-3, 0, 10})));
    EXPECT_FALSE(Covers(area, OnScreen(now, {0, 3, 10})));
    // The area must stay under a quarter of the window, 230400 pixels, so falling back to the
    // whole picture fails here.
    EXPECT_LT((area.x1 - area.x0) * (area.y1 - area.y0), kWidth * kHeight / 4);
}

TEST(ChangedSceneArea, AMeshThatComesOrGoesChangesWhereItIs) {
    const DrawList before = OneBoxAhead();
    DrawList now = before;
    DrawnMesh ball;
    ball.shape = MeshShape::Sphere;
    ball.position = {-3, 1, 12};
    now.meshes.push_back(ball);
    const PixelArea came = ChangedSceneArea(before, now, kWidth, kHeight);
    // With the pictures swapped the ball leaves instead of arriving, and the area must be the
    // same.
    const PixelArea went = ChangedSceneArea(now, before, kWidth, kHeight);
    EXPECT_TRUE(Covers(came, OnScreen(now, ball.position)));
    EXPECT_EQ(came, went);
    EXPECT_FALSE(Covers(came, OnScreen(now, {0, 0, 10})));
}

TEST(ChangedSceneArea, AShadowChangesWhereItLies) {
    DrawList before = OneBoxAhead();
    before.shadows.push_back({{0, 0, 10}, 0.5f, -1});
    DrawList now = before;
    now.shadows[0].position.x = 1;
    const PixelArea area = ChangedSceneArea(before, now, kWidth, kHeight);
    // The points lie at y -1, where the shadow falls, not at its position's y of 0; each is 0.4
    // off a centre, at x 1 now and x 0 before, within the 0.5.
    EXPECT_TRUE(Covers(area, OnScreen(now, {1.4f, -1, 10.4f})));
    EXPECT_TRUE(Covers(area, OnScreen(now, {-0.4f, -1, 9.6f})));
}

TEST(ChangedSceneArea, AViewThatChangesOrAMeshBehindTheCameraChangesEverything) {
    const PixelArea whole = PixelArea::Whole(kWidth, kHeight);
    const DrawList before = OneBoxAhead();
    DrawList moved = before;
    moved.view.cameraPosition.x = 0.01f;
    EXPECT_EQ(ChangedSceneArea(before, moved, kWidth, kHeight), whole);
    DrawList foggier = before;
    // Nothing moves, but fog can recolour meshes anywhere in the picture, so no smaller area would
    // do.
    foggier.view.settings.fogEnd = 100;
    EXPECT_EQ(ChangedSceneArea(before, foggier, kWidth, kHeight), whole);
    DrawList behind = before;
    // The box reaches from z -0.3 to 0.7, across the camera's plane. Corners at or behind that
    // plane have no usable projection, so no smaller area can be worked out from them.
    behind.meshes[0].position = {0, 0, 0.2f};
    EXPECT_EQ(ChangedSceneArea(before, behind, kWidth, kHeight), whole);
}

}  // namespace
}  // namespace qv
