#pragma once
// Matrices for GL: column-major 4x4, the view mirrors the engine's forward z
// onto GL's -z.

#include "platform/draw_list.h"
#include "platform/math.h"

namespace qv {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // column-major
    float& at(int row, int column) { return m[column * 4 + row]; }
    float at(int row, int column) const { return m[column * 4 + row]; }
};

Mat4 operator*(const Mat4& a, const Mat4& b);
// Perspective projection; fovY in degrees, aspect = width / height.
Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip);
// World to GL eye space for a viewpoint at position with the given rotation.
Mat4 ViewMatrix(const Vec3& position, const Quat& rotation);
// The object's placement: translation * rotation * scale.
Mat4 ModelMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale);

// The projection * view matrix a picture's view is drawn with on a width x height screen (its field
// of view and clip distances kept within what GL can draw).
Mat4 PictureViewProjection(const DrawnView& view, int width, int height);

// The lowest screen height (GL's -1 at the bottom to 1 at the top) from which the view looks
// up at `elevation` (the sine of the angle above the horizon) or higher anywhere across the
// screen, a little lower for safety; below it every pixel looks further down. The view's axes
// are world directions, tanHalf the tangents of half its width and height angles.
float LowestScreenYLookingAbove(const Vec3& right, const Vec3& up, const Vec3& forward, Vec2 tanHalf,
                                float elevation);

// A view volume for culling bounding spheres, from a projection * view matrix.
class Frustum {
public:
    explicit Frustum(const Mat4& viewProjection);
    // False only when the sphere lies wholly outside one of the six planes.
    bool Intersects(const Vec3& centre, float radius) const;

private:
    float planes_[6][4];
};

}  // namespace qv
