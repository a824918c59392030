#pragma once
// Building blocks of the hazard templates: a visible block and a trigger zone
// on their own children, so a zone's size is its world size (no scale).

#include <string>
#include <string_view>

#include "platform/drawables.h"
#include "platform/math.h"

namespace qv {

class GameObject;

// A coloured mesh of the given size centred at a local point.
GameObject& AddBlock(GameObject& parent, const std::string& name, const Vec3& center, const Vec3& size,
                     const Color& color, MeshShape shape = MeshShape::Box);
// Marks a lane blocker's mesh with one X across each face in mark: only a lane change passes it.
void PaintCross(MeshRenderer& mesh, const Color& mark);
// A box trigger of the given size centred at a local point, with a tag.
GameObject& AddZone(GameObject& parent, const std::string& name, std::string_view tag, const Vec3& center,
                    const Vec3& size);

}  // namespace qv
