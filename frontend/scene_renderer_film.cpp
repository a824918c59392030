// The scene renderer's second source: a frame of the flight recorder's film, drawn through the
// same instanced mesh path as the live world, then the hit volumes' outlines.

#include <algorithm>
#include <string>

#include "frontend/scene_renderer.h"

namespace qv {

namespace {

void CopyColor(float* out, const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

void SceneRenderer::CollectFilm(const FilmPicture& picture, const Frustum& frustum) {
    opaque_.clear();
    transparent_.clear();
    shadows_.clear();
    const FilmView& view = picture.view;
    light_ = LightValues{Normalized(-view.lightDirection), view.lightColor, view.lightIntensity, view.lightAmbient};
    for (const FilmShadow& shadow : picture.shadows) {
        Instance s{};
        const float height = std::max(shadow.position.y - shadow.groundHeight, 0.0f);
        s.rows[0] = shadow.position.x;
        s.rows[1] = shadow.groundHeight + 0.02f;
        s.rows[2] = shadow.position.z;
        s.rows[3] = shadow.radius;
        s.color[3] = 0.55f * std::clamp(1.0f - height / 8.0f, 0.25f, 1.0f);
        shadows_.push_back(s);
    }
    for (const FilmMesh& mesh : picture.meshes) {
        if (!frustum.Intersects(mesh.position, 0.5f * Length(mesh.scale))) {
            ++stats_.culled;
            continue;
        }
        const Mat4 model = ModelMatrix(mesh.position, mesh.rotation, mesh.scale);
        Queued q{};
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column) q.instance.rows[row * 4 + column] = model.at(row, column);
        CopyColor(q.instance.color, mesh.color);
        CopyColor(q.instance.patternColor, mesh.patternColor);
        q.instance.uvTransform[0] = mesh.textureScale.x;
        q.instance.uvTransform[1] = mesh.textureScale.y;
        q.instance.uvTransform[2] = mesh.textureOffset.x;
        q.instance.uvTransform[3] = mesh.textureOffset.y;
        q.instance.params[1] = mesh.unlit ? 1.0f : 0.0f;
        q.distance = Distance(mesh.position, view.cameraPosition);
        q.shape = static_cast<int>(mesh.shape);
        q.pattern = static_cast<int>(mesh.pattern);
        (mesh.color.a < 0.999f ? transparent_ : opaque_).push_back(q);
    }
}

void SceneRenderer::DrawFilm(const FilmPicture& picture, int width, int height) {
    stats_ = {};
    GlApi& gl = *gl_;
    if (!outlines_.tried()) {
        // Without its program the film still shows, only without outlines.
        std::string error;
        outlines_.Init(gl, error);
    }
    const FilmView& view = picture.view;
    const RenderSettings& settings = view.settings;
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    const float fov = std::clamp(view.fieldOfView, 1.0f, 170.0f);
    const float nearClip = std::max(view.nearClip, 0.01f);
    const float farClip = std::max(view.farClip, nearClip + 1);
    const Mat4 viewProjection =
        Perspective(fov, aspect, nearClip, farClip) * ViewMatrix(view.cameraPosition, view.cameraRotation);

    BeginPass(0, width, height, settings.fog);

    CollectFilm(picture, Frustum(viewProjection));
    if (Upload()) {
        SetMeshUniforms(viewProjection, view.cameraPosition, settings);
        DrawOpaque();
    }
    DrawSky(view.cameraRotation, fov, aspect, settings);
    DrawShadows(viewProjection);
    if (!transparent_.empty()) DrawTransparent();
    stats_.meshes = static_cast<int>(opaque_.size() + transparent_.size());
    outlines_.Draw(picture.volumes, viewProjection, width, height);

    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
}

}  // namespace qv
