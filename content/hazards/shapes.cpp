/*
 * Makes the child objects that hazard templates are assembled from: meshes to see and trigger
 * boxes to touch. A block's size is its transform's scale, while a zone's size is in its collider,
 * so a block hung under a zone keeps its own size.
 */
#include "content/hazards/shapes.h"

#include "common/tags.h"
#include "content/hazards/tally.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace qv {

GameObject& AddBlock(GameObject& parent, const std::string& name, const Vec3& center, const Vec3& size,
                     const Color& color, MeshShape shape) {
    GameObject& block = parent.world().CreateObject(name, &parent);
    block.transform().SetLocalPosition(center);
    // Children of a block would be stretched by this scale; hang them on the zone instead.
    block.transform().SetLocalScale(size);
    auto& mesh = block.AddComponent<MeshRenderer>();
    mesh.shape = shape;
    mesh.color = color;
    return block;
}

void PaintCross(MeshRenderer& mesh, const Color& mark) {
    mesh.pattern = SurfacePattern::Crosses;
    mesh.patternColor = mark;
    mesh.textureScale = {1, 1};
}

GameObject& AddZone(GameObject& parent, const std::string& name, std::string_view tag, const Vec3& center,
                    const Vec3& size) {
    GameObject& zone = parent.world().CreateObject(name, &parent);
    zone.SetTag(tag);
    zone.transform().SetLocalPosition(center);
    auto& box = zone.AddComponent<BoxCollider>();
    box.isTrigger = true;
    box.size = size;
    if (tag == tag::kEnemy) zone.AddComponent<SmashCounter>();
    return zone;
}

}  // namespace qv
