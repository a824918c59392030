/*
 * Builds the matrices that take a point from object to world to camera to clip space, and tests
 * what falls inside the picture. Matrices act on column vectors, so in a product the right-hand
 * one applies first. PictureViewProjection joins ViewMatrix and Perspective, and a Frustum is cut
 * from such a product, which puts its planes in world space.
 */
#include "frontend/render_math.h"

#include <algorithm>
#include <cmath>

namespace qv {

Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            float sum = 0;
            for (int k = 0; k < 4; ++k) sum += a.at(row, k) * b.at(k, column);
            r.at(row, column) = sum;
        }
    return r;
}

Mat4 PictureViewProjection(const DrawnView& view, int width, int height) {
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float fov = std::clamp(view.fieldOfView, 1.0f, 170.0f);
    const float nearClip = std::max(view.nearClip, 0.01f);
    // Keeps far beyond near, since Perspective divides by their difference: 0 and 0 become 0.01
    // and 1.01.
    const float farClip = std::max(view.farClip, nearClip + 1);
    return Perspective(fov, aspect, nearClip, farClip) * ViewMatrix(view.cameraPosition, view.cameraRotation);
}

float LowestScreenYLookingAbove(const Vec3& right, const Vec3& up, const Vec3& forward, Vec2 tanHalf,
                                float elevation) {
    // A grid of view directions, as the sky shader works them out per pixel; any tilt of the view
    // is handled alike. The answer is one row lower than the lowest that looks high enough.
    constexpr int kRows = 64, kColumns = 17;
    constexpr float kRowStep = 2.0f / kRows;
    float lowest = 1;
    for (int row = 0; row <= kRows; ++row) {
        const float y = -1 + kRowStep * static_cast<float>(row);
        // Ends the search after a hit, as the break below leaves only the columns. For a level
        // camera and elevation 0 the hit is at y = 0 and the result -0.03125; with no hit it is
        // 0.96875.
        if (y >= lowest) break;
        for (int column = 0; column < kColumns; ++column) {
            const float x = -1 + 2.0f * static_cast<float>(column) / (kColumns - 1);
            const Vec3 direction = Normalized(forward + right * (x * tanHalf.x) + up * (y * tanHalf.y));
            if (direction.y >= elevation) {
                lowest = y;
                break;
            }
        }
    }
    return std::max(lowest - kRowStep, -1.0f);
}

Mat4 Perspective(float fovYDegrees, float aspect, float nearClip, float farClip) {
    Mat4 p;
    float f = 1.0f / std::tan(fovYDegrees * kDegToRad * 0.5f);
    p.at(0, 0) = f / aspect;
    p.at(1, 1) = f;
    // Depth maps near to -1 and far to 1. With near 1 and far 3 the terms are -2 and -3: z = -1
    // gives -1 / 1, z = -3 gives 3 / 3.
    p.at(2, 2) = (farClip + nearClip) / (nearClip - farClip);
    p.at(2, 3) = 2 * farClip * nearClip / (nearClip - farClip);
    p.at(3, 2) = -1;
    p.at(3, 3) = 0;
    return p;
}

Mat4 ViewMatrix(const Vec3& position, const Quat& rotation) {
    Vec3 right = rotation * Vec3::Right(), up = rotation * Vec3::Up(), forward = rotation * Vec3::Forward();
    Mat4 v;
    // The camera's axes as rows undo its rotation. Forward is negated because GL looks along -z.
    const Vec3 rows[3] = {right, up, -forward};
    for (int row = 0; row < 3; ++row) {
        v.at(row, 0) = rows[row].x;
        v.at(row, 1) = rows[row].y;
        v.at(row, 2) = rows[row].z;
        v.at(row, 3) = -Dot(rows[row], position);
    }
    return v;
}

Mat4 ModelMatrix(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Vec3 axes[3] = {rotation * Vec3::Right() * scale.x, rotation * Vec3::Up() * scale.y,
                    rotation * Vec3::Forward() * scale.z};
    Mat4 m;
    for (int column = 0; column < 3; ++column) {
        m.at(0, column) = axes[column].x;
        m.at(1, column) = axes[column].y;
        m.at(2, column) = axes[column].z;
    }
    m.at(0, 3) = position.x;
    m.at(1, 3) = position.y;
    m.at(2, 3) = position.z;
    return m;
}

Frustum::Frustum(const Mat4& vp) {
    // Gribb-Hartmann: each clip plane is the last row plus or minus another.
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = (i % 2 == 0) ? 1.0f : -1.0f;
        float length = 0;
        // Even i gives w + x >= 0 and the like, odd i gives w - x >= 0, so the inside is positive.
        for (int c = 0; c < 4; ++c) planes_[i][c] = vp.at(3, c) + sign * vp.at(row, c);
        length = std::sqrt(planes_[i][0] * planes_[i][0] + planes_[i][1] * planes_[i][1] +
                           planes_[i][2] * planes_[i][2]);
        // With unit normals the plane value is a distance that can be compared with a radius.
        if (length > 0)
            for (float& c : planes_[i]) c /= length;
    }
}

// False is certain, but a sphere just outside a corner may still pass.
bool Frustum::Intersects(const Vec3& centre, float radius) const {
    for (const auto& p : planes_)
        if (p[0] * centre.x + p[1] * centre.y + p[2] * centre.z + p[3] < -radius) return false;
    return true;
}

}  // namespace qv
