#pragma once
// Draws the world's 3D side from a draw list (the frame's picture, or a frame of the flight
// recorder's film): its meshes at their world placements, the sky, fog, one directional light
// and blob shadows. Meshes are batched by shape with instancing and drawn front to back, which
// keeps a software rasterizer at frame rate with thousands of objects.

#include <array>
#include <string>
#include <vector>

#include "frontend/gl_api.h"
#include "frontend/outline_renderer.h"
#include "frontend/render_math.h"
#include "frontend/shader_program.h"
#include "platform/draw_list.h"
#include "platform/flight_recorder.h"

namespace qv {

class SceneRenderer {
public:
    struct Stats {
        int meshes = 0;      // drawn this frame
        int culled = 0;      // outside the view this frame
        int drawCalls = 0;
    };

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Builds the shaders and meshes; needs a current GL context. False with a reason in error.
    bool Init(GlApi& gl, std::string& error);
    // Draws a picture into a viewport of the given size in pixels whose lowest row is bottom
    // (clears colour and depth of the whole window).
    void Draw(const DrawList& picture, int width, int height, int bottom = 0);
    // Draws a frame of the flight recorder's film as Draw draws any picture, with its hit volumes
    // as outlines on top.
    void DrawFilm(const FilmPicture& picture, int width, int height);
    const Stats& stats() const { return stats_; }

private:
    static constexpr int kShapeCount = 5;
    struct GpuMesh {
        GLuint vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
        GLsizei indexCount = 0;
    };
    // One mesh as the shader reads it: affine rows, colours, UV scale and offset, and in params[1]
    // whether it is unlit (the pattern is the program's, see Queued).
    struct Instance {
        float rows[12];
        float color[4];
        float patternColor[4];
        float uvTransform[4];
        float params[4];
    };
    struct Queued {
        Instance instance;
        float distance;
        int shape;
        int pattern;  // a SurfacePattern: which mesh program draws it
    };
    // Where a mesh program keeps the frame's camera, light and fog.
    struct MeshUniforms {
        GLint viewProjection = -1, cameraPosition = -1, toLight = -1, lightColor = -1, lightIntensity = -1,
              ambient = -1, fogColor = -1, fogRange = -1;
    };
    struct LightValues {
        Vec3 toLight;
        Color color;
        float intensity = 1, ambient = 0.45f;
    };

    // The picture's sky, meshes and shadows drawn with its view; returns the view-projection
    // matrix. The pass's GL state is left for EndPass.
    Mat4 DrawPicture(const DrawList& picture, int width, int height, int bottom);
    // Queues what the frustum holds of the picture's meshes, its shadows and its light.
    void Collect(const DrawList& picture, const Frustum& frustum);
    // Viewport, clear to the fog colour, and the depth, culling and blend state both passes start from.
    void BeginPass(int bottom, int width, int height, const Color& clear);
    // Back to the state the UI's drawing starts from.
    void EndPass();
    void BindInstanceAttributes(size_t byteOffset);
    // Fills the instance buffer: opaque by shape, pattern, then near to far; see-through far to near; shadows.
    bool Upload();
    // Sets the frame's camera, light and fog on every mesh program.
    void SetMeshUniforms(const Mat4& viewProjection, const Vec3& cameraPosition, const RenderSettings& settings);
    // The program that draws a pattern (a SurfacePattern's value; Plain for one out of range).
    const ShaderProgram& MeshProgram(int pattern) const;
    void DrawOpaque();
    void DrawTransparent();
    void DrawShadows(const Mat4& viewProjection);
    void DrawSky(const Quat& cameraRotation, float fovY, float aspect, const RenderSettings& settings);
    // Queues one mesh at its world placement.
    void QueueMesh(const DrawnMesh& mesh, const Vec3& cameraPosition);
    // Queues a blob shadow on the ground under position; it fades as what casts it rises.
    void QueueShadow(const Vec3& position, float groundHeight, float radius);

    GlApi* gl_ = nullptr;
    static constexpr int kPatternCount = static_cast<int>(SurfacePattern::Crosses) + 1;
    std::array<ShaderProgram, kPatternCount> meshPrograms_;  // by SurfacePattern
    std::array<MeshUniforms, kPatternCount> meshUniforms_;
    ShaderProgram skyProgram_, shadowProgram_;
    std::array<GpuMesh, kShapeCount> meshes_{};
    GLuint instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;  // bytes
    GLuint skyArray_ = 0, skyBuffer_ = 0;

    // Per-frame lists, kept to reuse their memory.
    std::vector<Queued> opaque_, transparent_;
    std::vector<Instance> upload_;
    // Blob shadows share the instance layout: rows[0..3] = centre and radius, color[3] = strength.
    std::vector<Instance> shadows_;
    LightValues light_;
    Stats stats_;
    OutlineRenderer outlines_;  // built on the first film frame
};

}  // namespace qv
