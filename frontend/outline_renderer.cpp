/*
 * Turns hit volumes into line segments and draws them all in one call. Draw empties vertices_,
 * AddVolume breaks a volume down into AddLine and AddCircle calls, and these append six vertices
 * per segment in world space. The vertex shader then projects both ends and widens the segment in
 * pixels, so line width does not depend on distance. Init has to succeed once before Draw does
 * anything.
 */
#include "frontend/outline_renderer.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

constexpr int kFrom = 0, kTo = 1, kCorner = 2, kColor = 3;
// Twelve floats: both end points, the corner pair and the colour. AddLine's order, the offsets in
// Init and the shader's locations must change together.
constexpr int kFloatsPerVertex = 3 + 3 + 2 + 4;
constexpr int kCircleSegments = 32;
constexpr float kTurn = 6.2831853f;

// Each vertex carries its whole segment; the corner says which end and which side it is.
constexpr const char* kLineVertex = R"(#version 330 core
layout(location = 0) in vec3 aFrom;
layout(location = 1) in vec3 aTo;
layout(location = 2) in vec2 aCorner;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec2 uViewport;
uniform float uHalfWidth;
out vec4 vColor;
// Keeps an end that lies behind the eye on the visible part of the segment.
vec4 Clipped(vec4 self, vec4 other) {
    const float nearW = 0.05;
    if (self.w >= nearW) return self;
    float t = (nearW - self.w) / max(other.w - self.w, 1e-6);
    return mix(self, other, clamp(t, 0.0, 1.0));
}
void main() {
    vec4 a = uViewProjection * vec4(aFrom, 1.0);
    vec4 b = uViewProjection * vec4(aTo, 1.0);
    vec4 ca = Clipped(a, b), cb = Clipped(b, a);
    vec2 sa = ca.xy / ca.w * uViewport, sb = cb.xy / cb.w * uViewport;
    vec2 along = sb - sa;
    vec2 dir = length(along) > 1e-4 ? normalize(along) : vec2(1.0, 0.0);
    vec2 normal = vec2(-dir.y, dir.x);
    vec4 self = aCorner.x < 0.5 ? ca : cb;
    vec2 offset = (normal * aCorner.y + dir * (aCorner.x * 2.0 - 1.0)) * uHalfWidth / uViewport;
    gl_Position = vec4(self.xy + offset * self.w, self.z, self.w);
    if (a.w < 0.05 && b.w < 0.05) gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
    vColor = aColor;
}
)";

constexpr const char* kLineFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

}  // namespace

OutlineRenderer::~OutlineRenderer() {
    // gl_ is set only once the program has built, so null means there is no vertex array or buffer
    // to delete.
    if (!gl_) return;
    gl_->DeleteVertexArrays(1, &vertexArray_);
    gl_->DeleteBuffers(1, &vertexBuffer_);
}

bool OutlineRenderer::Init(GlApi& gl, std::string& error) {
    // Set before the build, so that a failure counts as an attempt too.
    tried_ = true;
    if (!program_.Build(gl, kLineVertex, kLineFragment,
                        {{kFrom, "aFrom"}, {kTo, "aTo"}, {kCorner, "aCorner"}, {kColor, "aColor"}}, error))
        return false;
    gl_ = &gl;
    gl.GenVertexArrays(1, &vertexArray_);
    gl.BindVertexArray(vertexArray_);
    gl.GenBuffers(1, &vertexBuffer_);
    // VertexAttribPointer records the buffer bound at that moment in the vertex array, so this
    // binding must come before the attributes are set up.
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(kFloatsPerVertex * sizeof(float));
    auto attribute = [&](int location, int size, int firstFloat) {
        gl.EnableVertexAttribArray(static_cast<GLuint>(location));
        gl.VertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, stride,
                               reinterpret_cast<const void*>(static_cast<size_t>(firstFloat) * sizeof(float)));
    };
    // Offsets are counted in floats and add up the sizes before them: 0, 0+3, 3+3, 6+2. The stride
    // is 12 floats, 48 bytes.
    attribute(kFrom, 3, 0);
    attribute(kTo, 3, 3);
    attribute(kCorner, 2, 6);
    attribute(kColor, 4, 8);
    gl.BindVertexArray(0);
    return true;
}

void OutlineRenderer::AddLine(const Vec3& from, const Vec3& to, const Color& color) {
    // Two triangles: corners (end, side) of the quad around the segment.
    const float corners[6][2] = {{0, -1}, {1, -1}, {1, 1}, {0, -1}, {1, 1}, {0, 1}};
    // The first number picks the end (0 from, 1 to), the second the side of the line. The shader
    // also pushes each end outwards by half the line width, which closes the gaps where segments
    // meet at an angle.
    for (const auto& corner : corners) {
        const float vertex[kFloatsPerVertex] = {from.x, from.y, from.z, to.x,    to.y,    to.z,
                                                corner[0], corner[1], color.r, color.g, color.b, color.a};
        vertices_.insert(vertices_.end(), vertex, vertex + kFloatsPerVertex);
    }
}

// The arc runs from axisA towards axisB, with its limits given as fractions of a full turn. The
// axes should be perpendicular and of unit length, or the circle becomes an ellipse.
void OutlineRenderer::AddCircle(const Vec3& centre, const Vec3& axisA, const Vec3& axisB, float radius,
                                float fromTurn, float toTurn, const Color& color) {
    // Segments follow the length of the arc: a full turn gets 32, a half turn 16, and a very short
    // arc still gets 2.
    const int segments = std::max(2, static_cast<int>(kCircleSegments * (toTurn - fromTurn)));
    auto point = [&](int i) {
        const float angle = kTurn * (fromTurn + (toTurn - fromTurn) * static_cast<float>(i) / static_cast<float>(segments));
        return centre + axisA * (std::cos(angle) * radius) + axisB * (std::sin(angle) * radius);
    };
    for (int i = 0; i < segments; ++i) AddLine(point(i), point(i + 1), color);
}

void OutlineRenderer::AddVolume(const FilmVolume& volume) {
    // The role is tested before the hit flag, so a followed volume keeps the runner's colour even
    // when it is marked as hit.
    const Color color = volume.role == FilmVolume::Role::Followed ? kRunner : volume.hit ? kHit : kHazard;
    const ColliderPlacement& p = volume.placement;
    const Vec3 right = p.rotation * Vec3::Right(), up = p.rotation * Vec3::Up(), forward = p.rotation * Vec3::Forward();
    switch (p.shape) {
        case Collider::Shape::Box: {
            const Vec3 half[3] = {right * (0.5f * p.size.x), up * (0.5f * p.size.y), forward * (0.5f * p.size.z)};
            // Bits 0, 1 and 2 of i choose the side along right, up and forward: corner 5 (binary
            // 101) is right, down, forward. Setting one clear bit gives the neighbour along that
            // axis, so the loops below draw each of the 12 edges once.
            auto corner = [&](int i) {
                return p.center + half[0] * ((i & 1) ? 1.0f : -1.0f) + half[1] * ((i & 2) ? 1.0f : -1.0f) +
                       half[2] * ((i & 4) ? 1.0f : -1.0f);
            };
            // Every pair of corners that differ along one axis is an edge.
            for (int i = 0; i < 8; ++i)
                for (int bit = 1; bit < 8; bit <<= 1)
                    if (!(i & bit)) AddLine(corner(i), corner(i | bit), color);
            break;
        }
        case Collider::Shape::Sphere:
            AddCircle(p.center, right, up, p.radius, 0, 1, color);
            AddCircle(p.center, right, forward, p.radius, 0, 1, color);
            AddCircle(p.center, up, forward, p.radius, 0, 1, color);
            break;
        case Collider::Shape::Capsule: {
            // height includes the round ends. Height 2 with radius 0.5 puts the cap centres 0.5
            // from the middle; a height below the diameter gives 0, and the capsule becomes a
            // sphere.
            const float halfSegment = std::max(0.5f * p.height - p.radius, 0.0f);
            const Vec3 top = p.center + up * halfSegment, bottom = p.center - up * halfSegment;
            AddCircle(top, right, forward, p.radius, 0, 1, color);
            AddCircle(bottom, right, forward, p.radius, 0, 1, color);
            for (const Vec3& side : {right, forward, right * -1.0f, forward * -1.0f})
                AddLine(top + side * p.radius, bottom + side * p.radius, color);
            // The end caps, as half circles in two upright planes.
            AddCircle(top, right, up, p.radius, 0, 0.5f, color);
            AddCircle(top, forward, up, p.radius, 0, 0.5f, color);
            // From half a turn to a full one the sine is negative, so these arcs bulge down, away
            // from the body.
            AddCircle(bottom, right, up, p.radius, 0.5f, 1, color);
            AddCircle(bottom, forward, up, p.radius, 0.5f, 1, color);
            break;
        }
    }
}

void OutlineRenderer::Draw(const std::vector<FilmVolume>& volumes, const Mat4& viewProjection, int width, int height) {
    if (!gl_ || volumes.empty()) return;
    vertices_.clear();
    // Hazards first: the runner's outline and the hit one lie over them.
    for (const FilmVolume& v : volumes)
        if (v.role == FilmVolume::Role::Nearby && !v.hit) AddVolume(v);
    // Without the depth test the order of the vertices alone decides what lies on top; within this
    // pass that is the order of the list.
    for (const FilmVolume& v : volumes)
        if (v.role == FilmVolume::Role::Followed || v.hit) AddVolume(v);
    GlApi& gl = *gl_;
    const size_t bytes = vertices_.size() * sizeof(float);
    gl.BindVertexArray(vertexArray_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    // Doubling leaves room for growth: one box takes 12 edges x 6 vertices x 48 bytes = 3456 bytes
    // and reserves 6912. The size never shrinks.
    if (bytes > bufferBytes_) bufferBytes_ = bytes * 2;
    // Passing null gives the buffer fresh storage on every draw, so the upload need not wait for
    // the GPU to finish with the previous contents.
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    program_.Use();
    gl.UniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    // Half the size, because clip space runs from -1 to 1: in a 1920 pixel wide viewport one unit
    // is 960 pixels, and the shader converts both ways with this.
    gl.Uniform2f(program_.Uniform("uViewport"), 0.5f * static_cast<float>(width), 0.5f * static_cast<float>(height));
    gl.Uniform1f(program_.Uniform("uHalfWidth"), 0.5f * kLinePixels);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // Alpha has its own factors so that a translucent line leaves an opaque picture opaque: 0.8 +
    // 1 x 0.2 = 1, where the colour factors would give 0.64 + 0.2 = 0.84.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    // Depth testing and culling stay off from here on; a later pass that relies on them has to
    // enable them itself.
    gl.Disable(GL_BLEND);
    gl.BindVertexArray(0);
}

}  // namespace qv
