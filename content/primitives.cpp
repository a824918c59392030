/*
 * Creates coloured mesh objects and empty markers as children of a given parent, and puts window
 * patterns on meshes already made. Position, size and turn are local to the parent. SetWindowGrid
 * works on the renderer that AddMesh attaches, so the mesh must come first.
 */
#include "content/primitives.h"

#include <algorithm>
#include <cmath>

#include "platform/world.h"

namespace qv {

namespace {
constexpr float kWindowBay = 2.1f;
constexpr float kStorey = 3.0f;

// Whole cells only, so no face ends in a cut window.
float CellsAcross(float length, float cell) { return std::max(1.0f, std::round(length / cell)); }
}  // namespace

GameObject& AddMesh(World& world, GameObject& parent, const std::string& name, MeshShape shape,
                    const Vec3& localPosition, const Vec3& size, const Color& color, SurfacePattern pattern) {
    GameObject& object = world.CreateObject(name, &parent);
    object.transform().SetLocalPosition(localPosition);
    object.transform().SetLocalScale(size);
    auto& mesh = object.AddComponent<MeshRenderer>();
    mesh.shape = shape;
    mesh.color = color;
    mesh.pattern = pattern;
    return object;
}

GameObject& AddMarker(World& world, GameObject& parent, const std::string& name, const Vec3& localPosition,
                      float yawDegrees) {
    GameObject& object = world.CreateObject(name, &parent);
    object.transform().SetLocalPosition(localPosition);
    // The chunks' markers face ahead or a quarter turn aside, a few for every chunk laid:
    // those turns are worked out once.
    static const Quat kAhead = Quat::Euler(0, 0, 0), kLeft = Quat::Euler(0, -90, 0), kRight = Quat::Euler(0, 90, 0);
    // The comparison is exact: another angle, even 270 for -90, is still right but is worked out
    // on each call.
    const Quat facing = yawDegrees == 0     ? kAhead
                        : yawDegrees == -90 ? kLeft
                        : yawDegrees == 90  ? kRight
                                            : Quat::Euler(0, yawDegrees, 0);
    object.transform().SetLocalRotation(facing);
    return object;
}

void SetWindowGrid(GameObject& box, float faceWidth, float height, const Color& windowColor) {
    auto* mesh = box.GetComponent<MeshRenderer>();
    // An object without a mesh is left as it was.
    if (!mesh) return;
    mesh->pattern = SurfacePattern::Windows;
    mesh->patternColor = windowColor;
    // A face 10 wide and 9 high gets round(4.76) = 5 bays and 3 storeys; one 0.5 wide rounds to 0
    // and is raised to 1.
    mesh->textureScale = {CellsAcross(faceWidth, kWindowBay), CellsAcross(height, kStorey)};
}

}  // namespace qv
