#pragma once
// The frame's picture: what the main camera draws, taken from the world once a frame and read
// by all who show or keep it (the window's renderer, the flight recorder). Plain values: it can
// be copied, kept and drawn after the objects that made it are gone.

#include <cstdint>
#include <vector>

#include "platform/drawables.h"

namespace qv {

class World;

// One mesh as drawn: its look and its world placement.
struct DrawnMesh {
    std::uintptr_t id = 0;  // the mesh component's address: matches a mesh across frames
    MeshShape shape = MeshShape::Box;
    SurfacePattern pattern = SurfacePattern::Plain;
    bool unlit = false;
    Vec3 position;
    Quat rotation = Quat::Identity();
    Vec3 scale = Vec3::One();
    Color color;
    Color patternColor;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset;

    bool operator==(const DrawnMesh&) const = default;
};

// A blob shadow: a soft disc on the ground at groundHeight under position.
struct DrawnShadow {
    Vec3 position;
    float radius = 0;
    float groundHeight = 0;

    bool operator==(const DrawnShadow&) const = default;
};

// The camera, light and render settings of a picture; the defaults are the view and light
// without a camera or a light.
struct DrawnView {
    bool hasCamera = false;
    Vec3 cameraPosition{0, 3, -6};
    Quat cameraRotation = Quat::Euler(15, 0, 0);
    float fieldOfView = 60, nearClip = 0.3f, farClip = 400;
    bool hasLight = false;
    Vec3 lightDirection{-0.3f, -1.0f, 0.4f};
    Color lightColor{1, 1, 1, 1};
    float lightIntensity = 1, lightAmbient = 0.45f;
    RenderSettings settings;

    bool operator==(const DrawnView&) const = default;
};

struct DrawList {
    DrawnView view;
    // Every active, visible mesh on a layer the camera draws, in tree order; not culled to the
    // view, whose shape only the one who draws knows.
    std::vector<DrawnMesh> meshes;
    // The blob shadows of every active object that casts one.
    std::vector<DrawnShadow> shadows;
};

// Fills out with the world's picture as it stands now. Its lists keep their memory from call
// to call, so a frame whose picture is no larger than the last allocates nothing.
void CollectDrawList(const World& world, DrawList& out);

}  // namespace qv
