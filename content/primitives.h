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

}  // namespace qv
