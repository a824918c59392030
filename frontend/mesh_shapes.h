#pragma once
// Procedural meshes for the engine's mesh shapes. Every shape is unit sized
// and centred on its object, so the object's scale is its size in world units:
//   box      1 x 1 x 1
//   sphere   diameter 1
//   cylinder diameter 1, height 1 (axis y)
//   capsule  fills its scale box: height = scale y, diameter = the smaller of
//            scale x and z; its caps stay round however it is stretched
//   plane    1 x 1 in x and z at y = 0, facing up
// Texture coordinates run 0..1 over each face (plane and box top: u along x,
// v along z), which the surface patterns repeat by textureScale.

#include <cstdint>
#include <vector>

#include "platform/drawables.h"

namespace qv {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    // Capsules only: +1 upper cap, -1 lower cap, 0 for every other shape.
    float capSide;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    // Triangles wound so that, through the view (which mirrors the engine's
    // forward z onto GL's -z), the outside of a face is GL's counter-clockwise front.
    std::vector<uint16_t> indices;
};

// The mesh of a shape; pure, no GL.
MeshData BuildMesh(MeshShape shape);

}  // namespace qv
