#pragma once
// Private to the physics: collider volumes in world space and the distance
// maths that decides whether two of them overlap. Every volume is a convex
// core (a point, a segment or an oriented box) grown by a radius, so one
// overlap rule serves every pair: distance(coreA, coreB) <= radiusA + radiusB.

#include "platform/math.h"

namespace qv::shapes {

// Contacts that touch exactly must not flicker with rounding.
inline constexpr float kTouchSlop = 1e-4f;

enum class CoreKind { Point, Segment, Box };

struct Volume {
    CoreKind kind = CoreKind::Point;
    Vec3 center;
    // Box: unit axes (world right, up, forward of the box) and half sizes along them.
    Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
    Vec3 halfExtents;
    // Segment: from center to one end (the other end is center - halfSegment).
    Vec3 halfSegment;
    float radius = 0;
};

struct Aabb {
    Vec3 min, max;
};

// Builders, all in world space. Negative sizes count as their magnitude.
Volume MakeSphere(const Vec3& center, float radius);
// A capsule whose total length (caps included) is height; shorter than
// 2 * radius it is a sphere.
Volume MakeCapsule(const Vec3& center, const Vec3& axis, float radius, float height);
// An oriented box; axes must be orthonormal.
Volume MakeBox(const Vec3& center, const Vec3& right, const Vec3& up, const Vec3& forward, const Vec3& size);

// The volume moved by offset.
Volume Translated(Volume volume, const Vec3& offset);
// Whether the volumes touch or overlap (touching within a hair counts).
bool Overlaps(const Volume& a, const Volume& b);
// Thickness of the volume along its thinnest direction, in world units.
float SmallestExtent(const Volume& volume);

// World-axis bounds of the volume.
Aabb BoundsOf(const Volume& volume);
Aabb Union(const Aabb& a, const Aabb& b);
// Inline: every trigger check asks it for each body and each collider.
inline bool Intersect(const Aabb& a, const Aabb& b) {
    return a.min.x <= b.max.x + kTouchSlop && b.min.x <= a.max.x + kTouchSlop &&  //
           a.min.y <= b.max.y + kTouchSlop && b.min.y <= a.max.y + kTouchSlop &&  //
           a.min.z <= b.max.z + kTouchSlop && b.min.z <= a.max.z + kTouchSlop;
}

// Core distances, squared. Segments run from a0 to a1.
float SquaredDistancePointSegment(const Vec3& p, const Vec3& a0, const Vec3& a1);
float SquaredDistanceSegmentSegment(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1);
float SquaredDistancePointBox(const Vec3& p, const Volume& box);
float SquaredDistanceSegmentBox(const Vec3& a0, const Vec3& a1, const Volume& box);
// Separating-axis test of two oriented boxes; touching faces intersect.
bool BoxesIntersect(const Volume& a, const Volume& b);

}  // namespace qv::shapes
