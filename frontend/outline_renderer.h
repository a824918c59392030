#pragma once
// Hit volumes drawn as bright wire outlines over the picture: boxes by their twelve edges,
// spheres by three great circles, capsules by their end rings, side lines and end arcs. Lines
// are quads a few pixels wide made in the vertex shader, since OpenGL ES 3.0 promises only
// one-pixel lines. Drawn without the depth test, so an outline inside a mesh still shows.

#include <string>
#include <vector>

#include "frontend/gl_api.h"
#include "frontend/render_math.h"
#include "frontend/shader_program.h"
#include "platform/flight_recorder.h"

namespace qv {

class OutlineRenderer {
public:
    // The colours of the outlines: the runner's, the one it hit, and other hazards'.
    static constexpr Color kRunner{1.0f, 0.25f, 1.0f, 1};
    static constexpr Color kHit{1.0f, 0.94f, 0.0f, 1};
    static constexpr Color kHazard{0.25f, 0.91f, 1.0f, 0.8f};
    static constexpr float kLinePixels = 4;

    OutlineRenderer() = default;
    ~OutlineRenderer();
    OutlineRenderer(const OutlineRenderer&) = delete;
    OutlineRenderer& operator=(const OutlineRenderer&) = delete;

    // Builds the line program; needs a current GL context. False with a reason in error.
    bool Init(GlApi& gl, std::string& error);
    bool ready() const { return gl_ != nullptr; }
    // Init was called, whether it worked or not (a failed build is not tried every frame).
    bool tried() const { return tried_; }
    // Draws the volumes' outlines into the bound viewport of the given size in pixels.
    void Draw(const std::vector<FilmVolume>& volumes, const Mat4& viewProjection, int width, int height);

private:
    void AddLine(const Vec3& from, const Vec3& to, const Color& color);
    void AddCircle(const Vec3& centre, const Vec3& axisA, const Vec3& axisB, float radius, float fromTurn,
                   float toTurn, const Color& color);
    void AddVolume(const FilmVolume& volume);

    GlApi* gl_ = nullptr;
    bool tried_ = false;
    ShaderProgram program_;
    GLuint vertexArray_ = 0, vertexBuffer_ = 0;
    size_t bufferBytes_ = 0;
    std::vector<float> vertices_;  // kept to reuse its memory
};

}  // namespace qv
