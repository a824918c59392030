#include "content/primitives.h"

#include "platform/world.h"

namespace qv {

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
    object.transform().SetLocalRotation(Quat::Euler(0, yawDegrees, 0));
    return object;
}

}  // namespace qv
