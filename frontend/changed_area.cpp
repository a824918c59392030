#include "frontend/changed_area.h"

#include <cmath>

#include "frontend/render_math.h"

namespace qv {

namespace {

// Antialiasing and rounding reach a pixel or so past a shape's exact outline.
constexpr int kMarginPixels = 2;
// A corner this close to the camera plane (clip w) or behind it has no sound screen position.
constexpr float kNearestW = 1e-3f;

// The screen pixels a world box covers, or the whole screen when it reaches behind the camera.
PixelArea BoxOnScreen(const Mat4& viewProjection, const Vec3& centre, const Vec3& half, int width, int height) {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int corner = 0; corner < 8; ++corner) {
        const float x = centre.x + ((corner & 1) ? half.x : -half.x);
        const float y = centre.y + ((corner & 2) ? half.y : -half.y);
        const float z = centre.z + ((corner & 4) ? half.z : -half.z);
        const float* m = viewProjection.m;
        const float clipX = m[0] * x + m[4] * y + m[8] * z + m[12];
        const float clipY = m[1] * x + m[5] * y + m[9] * z + m[13];
        const float clipW = m[3] * x + m[7] * y + m[11] * z + m[15];
        if (!(clipW > kNearestW)) return PixelArea::Whole(width, height);
        minX = std::min(minX, clipX / clipW);
        maxX = std::max(maxX, clipX / clipW);
        minY = std::min(minY, clipY / clipW);
        maxY = std::max(maxY, clipY / clipW);
    }
    const auto pixel = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
    const auto clampTo = [](float value, int size) {
        return static_cast<int>(std::clamp(value, 0.0f, static_cast<float>(size)));
    };
    return {clampTo(std::floor(pixel(minX, width)) - kMarginPixels, width),
            clampTo(std::floor(pixel(minY, height)) - kMarginPixels, height),
            clampTo(std::ceil(pixel(maxX, width)) + kMarginPixels, width),
            clampTo(std::ceil(pixel(maxY, height)) + kMarginPixels, height)};
}

// Every shape's vertices lie in the unit cube before scaling, so within half the scale's length of
// the mesh's position however it is turned (the renderer culls with the same sphere).
PixelArea MeshOnScreen(const Mat4& viewProjection, const DrawnMesh& mesh, int width, int height) {
    const float reach = 0.5f * Length(mesh.scale);
    return BoxOnScreen(viewProjection, mesh.position, {reach, reach, reach}, width, height);
}

// A blob shadow is a square of twice its radius lying just over its ground.
PixelArea ShadowOnScreen(const Mat4& viewProjection, const DrawnShadow& shadow, int width, int height) {
    constexpr float kLift = 0.05f;  // the renderer lifts it 0.02 off the ground
    return BoxOnScreen(viewProjection, {shadow.position.x, shadow.groundHeight, shadow.position.z},
                       {shadow.radius, kLift, shadow.radius}, width, height);
}

// Adds, for each index where the lists differ, the old item's place and the new one's.
template <typename Item, typename OnScreen>
void AddChanged(const std::vector<Item>& before, const std::vector<Item>& now, const OnScreen& onScreen,
                PixelArea& area) {
    const size_t common = std::min(before.size(), now.size());
    for (size_t i = 0; i < common; ++i) {
        if (before[i] == now[i]) continue;
        area.Add(onScreen(before[i]));
        area.Add(onScreen(now[i]));
    }
    for (size_t i = common; i < before.size(); ++i) area.Add(onScreen(before[i]));
    for (size_t i = common; i < now.size(); ++i) area.Add(onScreen(now[i]));
}

}  // namespace

PixelArea ChangedSceneArea(const DrawList& before, const DrawList& now, int width, int height) {
    const PixelArea whole = PixelArea::Whole(width, height);
    if (!(before.view == now.view)) return whole;
    const Mat4 viewProjection = PictureViewProjection(now.view, width, height);
    PixelArea area;
    AddChanged(before.meshes, now.meshes,
               [&](const DrawnMesh& mesh) { return MeshOnScreen(viewProjection, mesh, width, height); }, area);
    AddChanged(before.shadows, now.shadows,
               [&](const DrawnShadow& shadow) { return ShadowOnScreen(viewProjection, shadow, width, height); },
               area);
    return area;
}

}  // namespace qv
