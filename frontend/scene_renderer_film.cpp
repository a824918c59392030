// The scene renderer's second source: a frame of the flight recorder's film, drawn through the
// same instanced mesh path as the live world, then the hit volumes' outlines.

#include <algorithm>
#include <string>

#include "frontend/scene_renderer.h"

namespace qv {

// The film's counterpart of Collect. It tests no layers or visibility: each recorded mesh within
// the view is queued, and every shadow is.
void SceneRenderer::CollectFilm(const FilmPicture& picture, const Frustum& frustum) {
    opaque_.clear();
    transparent_.clear();
    shadows_.clear();
    const FilmView& view = picture.view;
    // Always set from the recording, so no default light is needed. The direction is reversed to
    // point towards the light.
    light_ = LightValues{Normalized(-view.lightDirection), view.lightColor, view.lightIntensity, view.lightAmbient};
    for (const FilmShadow& shadow : picture.shadows) QueueShadow(shadow.position, shadow.groundHeight, shadow.radius);
    for (const FilmMesh& mesh : picture.meshes) {
        // The same bounding sphere as in Collect, so film and live world cull alike.
        if (!frustum.Intersects(mesh.position, 0.5f * Length(mesh.scale))) {
            ++stats_.culled;
            continue;
        }
        QueueMesh(mesh, mesh.position, mesh.rotation, mesh.scale, view.cameraPosition);
    }
}

// Follows Draw's order of passes, with the camera taken from the recording and the viewport
// starting at the window's lowest row.
void SceneRenderer::DrawFilm(const FilmPicture& picture, int width, int height) {
    stats_ = {};
    GlApi& gl = *gl_;
    // Keeps a failed build from being repeated on each film frame; the error text is dropped.
    if (!outlines_.tried()) {
        // Without its program the film still shows, only without outlines.
        std::string error;
        outlines_.Init(gl, error);
    }
    const FilmView& view = picture.view;
    const RenderSettings& settings = view.settings;
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // The same limits as in Draw, so a recorded camera gives the same projection as it did live.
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
    // Comes last so that see-through meshes do not blend over the outlines.
    outlines_.Draw(picture.volumes, viewProjection, width, height);

    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
}

}  // namespace qv
