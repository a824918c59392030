#include "frontend/mesh_shapes.h"

#include <cmath>

namespace qv {

namespace {

constexpr int kRoundSegments = 16;  // enough to read as round at phone sizes, cheap for a software rasterizer
constexpr int kSphereRings = 10;

struct Builder {
    MeshData mesh;

    uint16_t Add(Vec3 p, Vec3 n, float u, float v, float cap = 0) {
        mesh.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, cap});
        return static_cast<uint16_t>(mesh.vertices.size() - 1);
    }
    // A triangle facing along its vertices' normals, whatever order it was given in.
    void Triangle(uint16_t a, uint16_t b, uint16_t c) {
        auto pos = [&](uint16_t i) {
            const auto& v = mesh.vertices[i];
            // Capsule halves are tested as the shader will part them, so the
            // doubled equator has an area to orient by.
            return Vec3{v.position[0], v.position[1] + v.capSide * 0.25f, v.position[2]};
        };
        const auto& va = mesh.vertices[a];
        Vec3 normal{va.normal[0], va.normal[1], va.normal[2]};
        // The engine's axes are left-handed (x right, y up, z forward): a face
        // seen from outside runs clockwise in right-handed terms.
        Vec3 facing = Cross(pos(b) - pos(a), pos(c) - pos(a));
        if (Dot(facing, normal) > 0) std::swap(b, c);
        mesh.indices.insert(mesh.indices.end(), {a, b, c});
    }
    void Quad(uint16_t a, uint16_t b, uint16_t c, uint16_t d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
};

void AddBox(Builder& b) {
    struct Face {
        Vec3 normal, u, v;
    };
    // u and v span each face; top and bottom run u along x and v along z.
    const Face faces[] = {
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Face& f : faces) {
        Vec3 centre = f.normal * 0.5f;
        uint16_t i[4];
        const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            float cu = corners[k][0], cv = corners[k][1];
            i[k] = b.Add(centre + f.u * (cu - 0.5f) + f.v * (cv - 0.5f), f.normal, cu, cv);
        }
        b.Quad(i[0], i[1], i[2], i[3]);
    }
}

void AddPlane(Builder& b) {
    Vec3 up{0, 1, 0};
    uint16_t a = b.Add({-0.5f, 0, -0.5f}, up, 0, 0);
    uint16_t c = b.Add({0.5f, 0, -0.5f}, up, 1, 0);
    uint16_t d = b.Add({0.5f, 0, 0.5f}, up, 1, 1);
    uint16_t e = b.Add({-0.5f, 0, 0.5f}, up, 0, 1);
    b.Quad(a, c, d, e);
}

Vec3 Around(int segment, float radius, float y) {
    float angle = 2 * kPi * static_cast<float>(segment) / kRoundSegments;
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

void AddCylinder(Builder& b) {
    for (int s = 0; s < kRoundSegments; ++s) {
        Vec3 n0 = Normalized(Around(s, 1, 0)), n1 = Normalized(Around(s + 1, 1, 0));
        float u0 = static_cast<float>(s) / kRoundSegments, u1 = static_cast<float>(s + 1) / kRoundSegments;
        uint16_t a = b.Add(Around(s, 0.5f, -0.5f), n0, u0, 0);
        uint16_t c = b.Add(Around(s + 1, 0.5f, -0.5f), n1, u1, 0);
        uint16_t d = b.Add(Around(s + 1, 0.5f, 0.5f), n1, u1, 1);
        uint16_t e = b.Add(Around(s, 0.5f, 0.5f), n0, u0, 1);
        b.Quad(a, c, d, e);
    }
    for (float side : {-1.0f, 1.0f}) {
        Vec3 n{0, side, 0};
        uint16_t centre = b.Add({0, 0.5f * side, 0}, n, 0.5f, 0.5f);
        for (int s = 0; s < kRoundSegments; ++s) {
            Vec3 p0 = Around(s, 0.5f, 0.5f * side), p1 = Around(s + 1, 0.5f, 0.5f * side);
            b.Triangle(centre, b.Add(p0, n, p0.x + 0.5f, p0.z + 0.5f), b.Add(p1, n, p1.x + 0.5f, p1.z + 0.5f));
        }
    }
}

// A sphere of diameter 1; for a capsule each hemisphere is tagged with its
// side and the equator is doubled so the shader can pull the halves apart.
void AddSphere(Builder& b, bool capsule) {
    int half = kSphereRings / 2;
    std::vector<std::vector<uint16_t>> rings;
    for (int ring = 0; ring <= kSphereRings; ++ring) {
        int copies = (capsule && ring == half) ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            float cap = 0;
            if (capsule) cap = (ring < half || (ring == half && copy == 0)) ? 1.0f : -1.0f;
            float polar = kPi * static_cast<float>(ring) / kSphereRings;
            float y = std::cos(polar) * 0.5f, radius = std::sin(polar) * 0.5f;
            std::vector<uint16_t> row;
            for (int s = 0; s <= kRoundSegments; ++s) {
                Vec3 p = Around(s, radius, y);
                Vec3 n = Normalized(Vec3{p.x, y, p.z});
                // The capsule's wall spans a little texture height, so a pattern
                // does not sit exactly on a cell edge there.
                float v = 1 - static_cast<float>(ring) / kSphereRings + (capsule && ring == half ? cap * 0.05f : 0.0f);
                row.push_back(b.Add(p, n, static_cast<float>(s) / kRoundSegments, v, cap));
            }
            rings.push_back(std::move(row));
        }
    }
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int s = 0; s < kRoundSegments; ++s) {
            uint16_t a = rings[r][s], c = rings[r][s + 1], d = rings[r + 1][s + 1], e = rings[r + 1][s];
            // At the poles one edge of the quad is a single point: one triangle.
            if (r == 0) {
                b.Triangle(e, d, c);
            } else if (r + 2 == rings.size()) {
                b.Triangle(a, c, d);
            } else {
                b.Quad(a, c, d, e);
            }
        }
    }
}

}  // namespace

MeshData BuildMesh(MeshShape shape) {
    Builder b;
    switch (shape) {
        case MeshShape::Box: AddBox(b); break;
        case MeshShape::Plane: AddPlane(b); break;
        case MeshShape::Cylinder: AddCylinder(b); break;
        case MeshShape::Sphere: AddSphere(b, false); break;
        case MeshShape::Capsule: AddSphere(b, true); break;
    }
    return std::move(b.mesh);
}

}  // namespace qv
