/*
 * Builds collision volumes and decides whether two of them overlap. Overlaps moves both near the
 * origin, orders them by kind and picks the distance function for that pair, and WithinReach
 * compares the squared result with the summed radii. Two boxes take another path, a search for an
 * axis that separates them. Both paths count a gap of up to kTouchSlop as touching. The functions
 * work on their arguments alone and share no state.
 */
#include "platform/detail/physics_shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qv::shapes {

namespace {

// Keeps the cross-product axes of nearly parallel box edges from reading as separating.
constexpr float kParallelSlop = 1e-6f;

float Component(const Vec3& v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }

Vec3 Abs(const Vec3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

// How far value lies beyond the range -half to half, and 0 inside it: value -3 with half 2 gives
// 1.
float Excess(float value, float half) {
    float outside = std::fabs(value) - half;
    return outside > 0 ? outside : 0;
}

// Compares squares to spare a square root. The slop is added before squaring, so it stays a length
// in world units.
bool WithinReach(float squaredDistance, float reach) {
    float limit = reach + kTouchSlop;
    return squaredDistance <= limit * limit;
}

Vec3 SegmentStart(const Volume& v) { return v.center - v.halfSegment; }
Vec3 SegmentEnd(const Volume& v) { return v.center + v.halfSegment; }

}  // namespace

Volume MakeSphere(const Vec3& center, float radius) {
    Volume v;
    v.kind = CoreKind::Point;
    v.center = center;
    v.radius = std::fabs(radius);
    return v;
}

Volume MakeCapsule(const Vec3& center, const Vec3& axis, float radius, float height) {
    Volume v = MakeSphere(center, radius);
    // The caps take one radius at each end: height 2 with radius 0.5 leaves a half core of 0.5.
    // Height 0.8 gives -0.1, so the volume stays the sphere made above, as it does when the
    // direction has no length.
    float halfCore = std::fabs(height) * 0.5f - v.radius;
    Vec3 direction = Normalized(axis);
    if (halfCore > 0 && Length(direction) > 0) {
        v.kind = CoreKind::Segment;
        v.halfSegment = direction * halfCore;
    }
    return v;
}

Volume MakeBox(const Vec3& center, const Vec3& right, const Vec3& up, const Vec3& forward, const Vec3& size) {
    Volume v;
    v.kind = CoreKind::Box;
    v.center = center;
    v.axes[0] = right;
    v.axes[1] = up;
    v.axes[2] = forward;
    v.halfExtents = Abs(size) * 0.5f;
    return v;
}

Volume Translated(Volume volume, const Vec3& offset) {
    volume.center += offset;
    return volume;
}

float SmallestExtent(const Volume& volume) {
    // A sphere or capsule is thinnest straight across, whatever the length of its segment.
    if (volume.kind != CoreKind::Box) return 2 * volume.radius;
    const Vec3& h = volume.halfExtents;
    return 2 * (std::min({h.x, h.y, h.z}) + volume.radius);
}

Aabb BoundsOf(const Volume& volume) {
    Vec3 reach{volume.radius, volume.radius, volume.radius};
    if (volume.kind == CoreKind::Segment) reach += Abs(volume.halfSegment);
    if (volume.kind == CoreKind::Box)
        for (int i = 0; i < 3; ++i) reach += Abs(volume.axes[i]) * Component(volume.halfExtents, i);
    return {volume.center - reach, volume.center + reach};
}

Aabb Union(const Aabb& a, const Aabb& b) {
    return {{std::min(a.min.x, b.min.x), std::min(a.min.y, b.min.y), std::min(a.min.z, b.min.z)},
            {std::max(a.max.x, b.max.x), std::max(a.max.y, b.max.y), std::max(a.max.z, b.max.z)}};
}

float SquaredDistancePointSegment(const Vec3& p, const Vec3& a0, const Vec3& a1) {
    Vec3 d = a1 - a0;
    float lengthSquared = Dot(d, d);
    // Projects p on the line and holds the result between the ends. A segment of no length would
    // divide by zero, so t stays 0 and the distance is to a0.
    float t = lengthSquared > 0 ? Clamp01(Dot(p - a0, d) / lengthSquared) : 0;
    Vec3 gap = p - (a0 + d * t);
    return Dot(gap, gap);
}

float SquaredDistanceSegmentSegment(const Vec3& a0, const Vec3& a1, const Vec3& b0, const Vec3& b1) {
    Vec3 da = a1 - a0, db = b1 - b0, r = a0 - b0;
    float aa = Dot(da, da), bb = Dot(db, db), f = Dot(db, r);
    // Segments of no length are treated as points here and below, which keeps aa and bb from
    // dividing while they are zero.
    if (aa <= 0 && bb <= 0) return Dot(r, r);
    float s = 0, t = 0;
    if (aa <= 0) {
        t = Clamp01(f / bb);
    } else {
        float c = Dot(da, r);
        if (bb <= 0) {
            s = Clamp01(-c / aa);
        } else {
            float ab = Dot(da, db);
            // This equals aa * bb times the squared sine of the angle between the segments. The
            // test below scales with aa * bb, so what counts as parallel does not depend on the
            // segments' lengths.
            float denominator = aa * bb - ab * ab;
            // Parallel segments: any start on a works, the clamps below find the closest.
            s = denominator > 1e-6f * aa * bb ? Clamp01((ab * f - c * bb) / denominator) : 0;
            // The best t for the chosen s, not yet limited to the segment. When it falls outside,
            // t is held at that end and s is solved again for it. Take a from x = 0 to 1 and b
            // from x = 3 back to 2: s starts at 0, t comes out as 3 and is held at 1, and s
            // becomes 1, which pairs the two nearest ends.
            t = (ab * s + f) / bb;
            if (t < 0) {
                t = 0;
                s = Clamp01(-c / aa);
            } else if (t > 1) {
                t = 1;
                s = Clamp01((ab - c) / aa);
            }
        }
    }
    Vec3 gap = (a0 + da * s) - (b0 + db * t);
    return Dot(gap, gap);
}

// Measures p along the box's own axes, where each axis adds only what sticks out past the face.
// With half sizes of 1, a local point (3, 2, 0) gives 4 + 1 + 0 = 5, and a point inside gives 0.
float SquaredDistancePointBox(const Vec3& p, const Volume& box) {
    Vec3 local = p - box.center;
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        float e = Excess(Dot(local, box.axes[i]), Component(box.halfExtents, i));
        sum += e * e;
    }
    return sum;
}

float SquaredDistanceSegmentBox(const Vec3& a0, const Vec3& a1, const Volume& box) {
    // In the box's frame the squared distance along the segment is a convex
    // piecewise quadratic whose pieces change only where the segment crosses
    // a face plane; minimising each piece in closed form is exact.
    float start[3], step[3], half[3];
    Vec3 local = a0 - box.center, d = a1 - a0;
    for (int i = 0; i < 3; ++i) {
        start[i] = Dot(local, box.axes[i]);
        step[i] = Dot(d, box.axes[i]);
        half[i] = Component(box.halfExtents, i);
    }
    auto squaredAt = [&](float t) {
        float sum = 0;
        for (int i = 0; i < 3; ++i) {
            float e = Excess(start[i] + step[i] * t, half[i]);
            sum += e * e;
        }
        return sum;
    };

    // Room for the two ends and for two face planes on each of three axes: 2 + 6.
    float cuts[8];
    int count = 0;
    cuts[count++] = 0;
    cuts[count++] = 1;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to these faces never crosses them, and the division below would be by
        // zero.
        if (step[i] == 0) continue;
        for (float plane : {-half[i], half[i]}) {
            float t = (plane - start[i]) / step[i];
            if (t > 0 && t < 1) cuts[count++] = t;
        }
    }
    // A handful of values: insertion sort (std::sort here trips a false array-bounds warning).
    for (int i = 1; i < count; ++i)
        for (int k = i; k > 0 && cuts[k] < cuts[k - 1]; --k) std::swap(cuts[k], cuts[k - 1]);

    float best = std::min(squaredAt(0), squaredAt(1));
    for (int k = 0; k + 1 < count; ++k) {
        float t0 = cuts[k], t1 = cuts[k + 1];
        // Equal cuts arise where the segment crosses two planes at once, as at a box edge. Such a
        // piece has no length.
        if (t1 <= t0) continue;
        // No face plane is crossed inside a piece, so its middle tells for the whole piece which
        // axes are outside and past which face.
        float middle = 0.5f * (t0 + t1);
        float slope = 0, curvature = 0;
        for (int i = 0; i < 3; ++i) {
            float value = start[i] + step[i] * middle;
            if (std::fabs(value) <= half[i]) continue;
            float face = value > 0 ? half[i] : -half[i];
            slope += step[i] * (start[i] - face);
            curvature += step[i] * step[i];
        }
        // The minimum lies where slope + curvature * t is 0, held within the piece. On one axis
        // with start 3, step -4 and half 1, the first piece has slope -8 and curvature 16, so t =
        // 0.5, where the segment meets the face. Without curvature the distance is constant over
        // the piece, and an end or a neighbouring piece already covers it.
        if (curvature > 0) best = std::min(best, squaredAt(Clamp(-slope / curvature, t0, t1)));
    }
    return best;
}

// Tries the 15 axes that can separate two boxes: three of a, three of b and nine edge pairs. One
// axis with a gap proves them apart. Everything is expressed in a's frame, with r holding b's axes
// and t the offset between the centres. The radius of neither volume is read, so boxes must keep
// the radius of 0 that MakeBox leaves.
bool BoxesIntersect(const Volume& a, const Volume& b) {
    float r[3][3] = {}, absR[3][3] = {}, t[3] = {}, ea[3] = {}, eb[3] = {};
    Vec3 between = b.center - a.center;
    for (int i = 0; i < 3; ++i) {
        t[i] = Dot(between, a.axes[i]);
        ea[i] = Component(a.halfExtents, i);
        eb[i] = Component(b.halfExtents, i);
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::fabs(r[i][j]) + kParallelSlop;
        }
    }
    auto separated = [](float distance, float reach) { return std::fabs(distance) > reach + kTouchSlop; };

    for (int i = 0; i < 3; ++i)
        if (separated(t[i], ea[i] + eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2])) return false;
    for (int j = 0; j < 3; ++j) {
        // Turns the offset from a's frame onto b's axis j.
        float distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (separated(distance, ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j] + eb[j])) return false;
    }
    // Axes across one edge of each box: a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        // The cross product is perpendicular to both edges, so only the other two half sizes of
        // each box add to the reach. Distance and reach both carry the axis's length, so it is not
        // normalised.
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float reachA = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float reachB = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (separated(distance, reachA + reachB)) return false;
        }
    }
    return true;
}

bool Overlaps(const Volume& first, const Volume& second) {
    // Work near the origin: runs go far from it and floats lose detail there.
    Volume a = Translated(first, -second.center);
    Volume b = Translated(second, -second.center);
    // Puts the lower kind first, so the switch handles six pairs instead of nine. This relies on
    // CoreKind being declared in the order Point, Segment, Box.
    if (a.kind > b.kind) std::swap(a, b);
    float reach = a.radius + b.radius;

    switch (a.kind) {
        case CoreKind::Point:
            switch (b.kind) {
                case CoreKind::Point: return WithinReach(Dot(a.center - b.center, a.center - b.center), reach);
                case CoreKind::Segment:
                    return WithinReach(SquaredDistancePointSegment(a.center, SegmentStart(b), SegmentEnd(b)), reach);
                case CoreKind::Box: return WithinReach(SquaredDistancePointBox(a.center, b), reach);
            }
            break;
        case CoreKind::Segment:
            if (b.kind == CoreKind::Segment)
                return WithinReach(
                    SquaredDistanceSegmentSegment(SegmentStart(a), SegmentEnd(a), SegmentStart(b), SegmentEnd(b)),
                    reach);
            return WithinReach(SquaredDistanceSegmentBox(SegmentStart(a), SegmentEnd(a), b), reach);
        case CoreKind::Box: return BoxesIntersect(a, b);
    }
    return false;
}

}  // namespace qv::shapes
