/*
 * Builds, blends and takes apart rotations, and smooths motion toward a target. Rotations are made
 * as unit quaternions from half angles or, in LookRotation, from three perpendicular axes, and
 * EulerAngles turns them back into degrees. The blends clamp t, so they stay between their two
 * ends. No state is kept here: SmoothDamp leaves its velocity with the caller, who passes the same
 * variable at the next step.
 */
#include "platform/math.h"

#include <algorithm>

#include "platform/portable_math.h"

namespace qv {

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    return a + (b - a) * t;
}

namespace {

// The rotation about an axis already of length 1.
Quat AboutUnitAxis(float degrees, const Vec3& n) {
    // A quaternion holds half the angle: 90 degrees about y gives a half of 45 and so {0, 0.707,
    // 0, 0.707}.
    float half = degrees * kDegToRad * 0.5f;
    float s = Sin(half);
    return {n.x * s, n.y * s, n.z * s, Cos(half)};
}

}  // namespace

Quat Quat::AngleAxis(float degrees, const Vec3& axis) { return AboutUnitAxis(degrees, Normalized(axis)); }

Quat Quat::Euler(float pitchX, float yawY, float rollZ) {
    // The world axes are of length 1 already: normalizing them would give them back unchanged.
    Quat yaw = AboutUnitAxis(yawY, Vec3::Up());
    Quat pitch = AboutUnitAxis(pitchX, Vec3::Right());
    Quat roll = AboutUnitAxis(rollZ, Vec3::Forward());
    return yaw * pitch * roll;
}

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 f = Normalized(forward);
    if (Length(f) < 1e-6f) return Identity();
    Vec3 r = Normalized(Cross(up, f));
    // A forward along up leaves no sideways direction: (0, 1, 0) with the default up falls back to
    // right (1, 0, 0), and u becomes (0, 0, -1).
    if (Length(r) < 1e-6f) r = Vec3::Right();
    Vec3 u = Cross(f, r);
    // Rotation matrix with columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quat q;
    // The branches pick a component well away from 0 to divide by. A half turn about y has trace
    // -1 and m11 = 1, so s = 4 and y = 1.
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return Normalized(q);
}

static float WrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    // fmod keeps the sign, so -90 becomes 270; a value a hair under 360 is then taken as 0.
    if (wrapped < 0) wrapped += 360.0f;
    if (wrapped >= 359.9995f) wrapped = 0;
    return wrapped;
}

Vec3 Quat::EulerAngles() const {
    // Inverse of yaw * pitch * roll.
    float sinPitch = 2.0f * (w * x - y * z);
    sinPitch = Clamp(sinPitch, -1.0f, 1.0f);
    float pitch = Asin(sinPitch);
    float yaw, roll;
    if (std::fabs(sinPitch) < 0.99999f) {
        yaw = Atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        roll = Atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // With pitch at 90 degrees up or down, yaw and roll turn about the same axis, so yaw takes
        // the whole turn and roll is 0.
        yaw = Atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        roll = 0;
    }
    return {WrapDegrees(pitch * kRadToDeg), WrapDegrees(yaw * kRadToDeg), WrapDegrees(roll * kRadToDeg)};
}

Quat Normalized(const Quat& q) {
    float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (length < 1e-8f) return Quat::Identity();
    return {q.x / length, q.y / length, q.z / length, q.w / length};
}

Quat Slerp(const Quat& a, const Quat& bIn, float t) {
    t = Clamp01(t);
    Quat b = bIn;
    float cosTheta = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // q and -q are the same rotation; flipping one takes the shorter arc.
    if (cosTheta < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly equal rotations make sinTheta almost 0, so a normalized straight blend replaces the
    // division by it.
    if (cosTheta > 0.9995f) {
        return Normalized({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                           a.w + (b.w - a.w) * t});
    }
    float theta = Acos(cosTheta);
    float sinTheta = Sin(theta);
    float wa = Sin((1 - t) * theta) / sinTheta;
    float wb = Sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Angle(const Quat& a, const Quat& b) {
    float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    return 2.0f * Acos(std::min(d, 1.0f)) * kRadToDeg;
}

Vec3 SmoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float deltaTime,
                float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Close to exp(-x) without calling it: at x = 1 this is 1 / 2.715 = 0.368.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    float maxChange = maxSpeed * smoothTime;
    float changeLength = Length(change);
    // With maxSpeed 10 and smoothTime 0.5 the spring pulls over at most 5 units, toward a goal
    // nearer than the target.
    if (changeLength > maxChange) change = change / changeLength * maxChange;
    Vec3 goal = current - change;
    Vec3 temp = (velocity + change * omega) * deltaTime;
    velocity = (velocity - temp * omega) * decay;
    Vec3 result = goal + (change + temp) * decay;
    // Never pass the goal: a critically damped spring may only approach it.
    if (Dot(target - current, result - target) > 0) {
        result = target;
        velocity = Vec3{};
    }
    return result;
}

}  // namespace qv
