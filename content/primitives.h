#pragma once
// Small builders of coloured primitives for content.

#include <string>

#include "platform/drawables.h"
#include "platform/math.h"

namespace qv {

class World;
class GameObject;

// A child object with a mesh of the given shape, placed at a local position
// and scaled to size (a unit primitive scaled).
GameObject& AddMesh(World& world, GameObject& parent, const std::string& name, MeshShape shape,
                    const Vec3& localPosition, const Vec3& size, const Color& color,
                    SurfacePattern pattern = SurfacePattern::Plain);
// An empty child marker at a local position facing a yaw in degrees.
GameObject& AddMarker(World& world, GameObject& parent, const std::string& name, const Vec3& localPosition,
                      float yawDegrees);
// Gives a box mesh a window grid of building-sized bays (about 2 m wide, one
// per 3 m storey) across a face of faceWidth metres and a height in metres.
// Every face of a box shares one texture scale, so pass the width of the face
// the player sees.
void SetWindowGrid(GameObject& box, float faceWidth, float height, const Color& windowColor);

}  // namespace qv
