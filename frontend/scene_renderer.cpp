/*
 * Draws one picture with OpenGL: opaque meshes, then the sky, the ground shadows and the
 * see-through meshes. Collect drops meshes outside the view and turns the rest, and the shadows,
 * into per-instance records; Upload sorts these and writes them to one buffer as opaque,
 * transparent, shadows. The draw methods find their records by the sizes of those lists, so the
 * lists must not change between Upload and the last draw. Init has to succeed first. Draw and
 * DrawFilm share DrawPicture and finish with EndPass, which resets state that later drawing would
 * trip over.
 */
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "frontend/mesh_shapes.h"
#include "frontend/scene_shaders.h"

namespace qv {

namespace {

namespace sh = scene_shaders;

// The mesh programs are built with these same locations, so one vertex array per shape works with
// whichever pattern's program is in use.
const std::vector<std::pair<int, const char*>> kMeshAttributes = {
    {sh::kPosition, "aPosition"}, {sh::kNormal, "aNormal"},   {sh::kUv, "aUv"},
    {sh::kCapSide, "aCapSide"},   {sh::kRow0, "iRow0"},       {sh::kRow1, "iRow1"},
    {sh::kRow2, "iRow2"},         {sh::kColor, "iColor"},     {sh::kPatternColor, "iPatternColor"},
    {sh::kUvTransform, "iUvTransform"}, {sh::kParams, "iParams"},
};

// Big occluders first (roads and buildings are boxes and planes), so the
// depth test rejects most of what follows.
constexpr MeshShape kDrawOrder[] = {MeshShape::Box, MeshShape::Plane, MeshShape::Cylinder, MeshShape::Capsule,
                                    MeshShape::Sphere};

void CopyColor(float* out, const Color& c) {
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    // gl_ is set at the start of Init, so a renderer that was never initialised has nothing to
    // delete. Otherwise the context must still be current here.
    if (!gl_) return;
    for (GpuMesh& mesh : meshes_) {
        gl_->DeleteVertexArrays(1, &mesh.vertexArray);
        gl_->DeleteBuffers(1, &mesh.vertexBuffer);
        gl_->DeleteBuffers(1, &mesh.indexBuffer);
    }
    gl_->DeleteBuffers(1, &instanceBuffer_);
    gl_->DeleteVertexArrays(1, &skyArray_);
    gl_->DeleteBuffers(1, &skyBuffer_);
}

bool SceneRenderer::Init(GlApi& gl, std::string& error) {
    gl_ = &gl;
    static_assert(kPatternCount == sh::kPatternCount);
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        const auto index = static_cast<size_t>(pattern);
        // Pattern 0 has a shader of its own. The others share one source with their mask appended,
        // and the masks have no entry for 0, so pattern 3 takes kPatternMasks[2].
        const std::string fragment =
            pattern == 0 ? sh::kPlainMeshFragment : std::string(sh::kPatternedMeshFragment) + sh::kPatternMasks[pattern - 1];
        ShaderProgram& program = meshPrograms_[index];
        if (!program.Build(gl, sh::kMeshVertex, fragment.c_str(), kMeshAttributes, error)) return false;
        // Locations are looked up once here because SetMeshUniforms needs them for each picture.
        // The values fill MeshUniforms by position, so their order must follow its fields.
        meshUniforms_[index] = {program.Uniform("uViewProjection"), program.Uniform("uCameraPosition"),
                                program.Uniform("uToLight"),        program.Uniform("uLightColor"),
                                program.Uniform("uLightIntensity"), program.Uniform("uAmbient"),
                                program.Uniform("uFogColor"),       program.Uniform("uFogRange")};
    }
    if (!skyProgram_.Build(gl, sh::kSkyVertex, sh::kSkyFragment, {{sh::kPosition, "aPosition"}}, error)) return false;
    if (!shadowProgram_.Build(gl, sh::kShadowVertex, sh::kShadowFragment,
                              {{sh::kPosition, "aPosition"}, {sh::kRow0, "iRow0"}, {sh::kColor, "iColor"}}, error))
        return false;

    gl.GenBuffers(1, &instanceBuffer_);
    for (int shape = 0; shape < kShapeCount; ++shape) {
        MeshData data = BuildMesh(static_cast<MeshShape>(shape));
        GpuMesh& mesh = meshes_[static_cast<size_t>(shape)];
        gl.GenVertexArrays(1, &mesh.vertexArray);
        // The vertex array records the attribute setup that follows, so it has to be bound before
        // any of it.
        gl.BindVertexArray(mesh.vertexArray);
        gl.GenBuffers(1, &mesh.vertexBuffer);
        gl.BindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                      data.vertices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        auto vertexAttribute = [&](int location, int size, size_t offset) {
            gl.EnableVertexAttribArray(static_cast<GLuint>(location));
            gl.VertexAttribPointer(static_cast<GLuint>(location), size, GL_FLOAT, GL_FALSE, stride,
                                   reinterpret_cast<const void*>(offset));
        };
        vertexAttribute(sh::kPosition, 3, offsetof(MeshVertex, position));
        vertexAttribute(sh::kNormal, 3, offsetof(MeshVertex, normal));
        vertexAttribute(sh::kUv, 2, offsetof(MeshVertex, uv));
        vertexAttribute(sh::kCapSide, 1, offsetof(MeshVertex, capSide));
        gl.GenBuffers(1, &mesh.indexBuffer);
        // The index buffer's binding belongs to the bound vertex array, so drawing later needs
        // just the array. The vertex buffer's binding does not; it is captured by each
        // VertexAttribPointer call instead.
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        // The 16-bit indices must agree with the GL_UNSIGNED_SHORT of the draw calls, which limits
        // a shape to 65536 vertices.
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint16_t)),
                      data.indices.data(), GL_STATIC_DRAW);
        mesh.indexCount = static_cast<GLsizei>(data.indices.size());
        gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        // The per-instance attributes are switched on here, but their pointers wait for
        // BindInstanceAttributes, since each draw starts elsewhere in the buffer. The loop needs
        // the locations from kRow0 to kParams to be consecutive.
        for (int location = sh::kRow0; location <= sh::kParams; ++location) {
            gl.EnableVertexAttribArray(static_cast<GLuint>(location));
            // A divisor of 1 moves the attribute on once per instance, not once per vertex.
            gl.VertexAttribDivisor(static_cast<GLuint>(location), 1);
        }
    }

    // A square the sky's vertex shader stretches over the band of screen it fills.
    const float sky[] = {-1, 0, 0, 1, 0, 0, -1, 1, 0, 1, 1, 0};
    gl.GenVertexArrays(1, &skyArray_);
    gl.BindVertexArray(skyArray_);
    gl.GenBuffers(1, &skyBuffer_);
    gl.BindBuffer(GL_ARRAY_BUFFER, skyBuffer_);
    gl.BufferData(GL_ARRAY_BUFFER, sizeof sky, sky, GL_STATIC_DRAW);
    gl.EnableVertexAttribArray(sh::kPosition);
    gl.VertexAttribPointer(sh::kPosition, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    // Unbound so that later buffer setup cannot alter the sky's array by accident.
    gl.BindVertexArray(0);
    return true;
}

void SceneRenderer::Collect(const DrawList& picture, const Frustum& frustum) {
    opaque_.clear();
    transparent_.clear();
    shadows_.clear();
    const DrawnView& view = picture.view;
    // Shading wants the direction towards the light, so the light's own direction is turned round
    // and brought to length 1.
    light_ = LightValues{Normalized(-view.lightDirection), view.lightColor, view.lightIntensity, view.lightAmbient};
    // Shadows are queued without a frustum test and do not count as culled.
    for (const DrawnShadow& shadow : picture.shadows) QueueShadow(shadow.position, shadow.groundHeight, shadow.radius);
    for (const DrawnMesh& mesh : picture.meshes) {
        // The radius is half the diagonal of the scaled unit box, whatever the rotation: scale (2,
        // 3, 6) has length 7 and gives 3.5. This holds for shapes that fit a unit cube about their
        // centre; one reaching further would vanish at the screen's edge too early.
        if (!frustum.Intersects(mesh.position, 0.5f * Length(mesh.scale))) {
            ++stats_.culled;
            continue;
        }
        QueueMesh(mesh, view.cameraPosition);
    }
}

// Packs a mesh into an instance record and picks its list: an alpha below 0.999 goes to the
// blended meshes, the rest to the opaque ones, so a colour rounded slightly under 1 still counts
// as solid.
void SceneRenderer::QueueMesh(const DrawnMesh& mesh, const Vec3& cameraPosition) {
    const Mat4 model = ModelMatrix(mesh.position, mesh.rotation, mesh.scale);
    Queued q{};
    // Stores the first three rows of the column-major matrix row by row, with the translation at
    // indices 3, 7 and 11. The fourth row of a placement is 0 0 0 1 and is left out.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column) q.instance.rows[row * 4 + column] = model.at(row, column);
    CopyColor(q.instance.color, mesh.color);
    CopyColor(q.instance.patternColor, mesh.patternColor);
    q.instance.uvTransform[0] = mesh.textureScale.x;
    q.instance.uvTransform[1] = mesh.textureScale.y;
    q.instance.uvTransform[2] = mesh.textureOffset.x;
    q.instance.uvTransform[3] = mesh.textureOffset.y;
    q.instance.params[1] = mesh.unlit ? 1.0f : 0.0f;
    // Measured to the mesh's centre, so large meshes that overlap in depth are sorted
    // approximately.
    q.distance = Distance(mesh.position, cameraPosition);
    q.shape = static_cast<int>(mesh.shape);
    q.pattern = static_cast<int>(mesh.pattern);
    (mesh.color.a < 0.999f ? transparent_ : opaque_).push_back(q);
}

// A shadow reuses the mesh record with its own meaning: the first row holds the centre and radius,
// and of the colour only alpha is set. The shadow program binds just those two instance
// attributes.
void SceneRenderer::QueueShadow(const Vec3& position, float groundHeight, float radius) {
    Instance s{};
    // An object below the ground counts as standing on it. At height 4 the alpha below is 0.55 *
    // 0.5 = 0.275; from height 6 up it stays at 0.55 * 0.25 = 0.1375.
    const float height = std::max(position.y - groundHeight, 0.0f);
    s.rows[0] = position.x;
    // Raised slightly off the ground so that the two surfaces do not flicker through each other.
    s.rows[1] = groundHeight + 0.02f;
    s.rows[2] = position.z;
    s.rows[3] = radius;
    // Lifted off the ground, the shadow fades but never quite goes.
    s.color[3] = 0.55f * std::clamp(1.0f - height / 8.0f, 0.25f, 1.0f);
    shadows_.push_back(s);
}

// Points the instance attributes of the bound vertex array at the record at byteOffset.
// DrawElementsInstanced counts instances from 0, so this shift is how a draw starts in the middle
// of the buffer. The mesh's array must be bound first, or another array's pointers would be
// changed.
void SceneRenderer::BindInstanceAttributes(size_t byteOffset) {
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    gl_->BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // Listed in the order of the locations from kRow0 on. The matrix rows take three of them, 16
    // bytes (four floats) apart.
    const size_t offsets[] = {offsetof(Instance, rows),         offsetof(Instance, rows) + 16,
                              offsetof(Instance, rows) + 32,    offsetof(Instance, color),
                              offsetof(Instance, patternColor), offsetof(Instance, uvTransform),
                              offsetof(Instance, params)};
    for (int i = 0; i < 7; ++i)
        gl_->VertexAttribPointer(static_cast<GLuint>(sh::kRow0 + i), 4, GL_FLOAT, GL_FALSE, stride,
                                 reinterpret_cast<const void*>(byteOffset + offsets[i]));
}

void SceneRenderer::BeginPass(int bottom, int width, int height, const Color& clear) {
    GlApi& gl = *gl_;
    gl.Viewport(0, bottom, width, height);
    // A clear obeys the depth mask, so depth writes must be on before it or the old depths would
    // remain.
    gl.DepthMask(GL_TRUE);
    gl.ClearColor(clear.r, clear.g, clear.b, 1);
    // A clear ignores the viewport and wipes the whole target, so anything drawn beside the
    // picture has to come after it. The clear colour is the fog's, which DrawSky counts on.
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gl.Enable(GL_DEPTH_TEST);
    // Equal depths pass too, so a fragment right at the cleared far depth is still drawn.
    gl.DepthFunc(GL_LEQUAL);
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CCW);
    gl.Disable(GL_BLEND);
}

void SceneRenderer::EndPass() {
    GlApi& gl = *gl_;
    gl.Disable(GL_CULL_FACE);
    gl.Disable(GL_DEPTH_TEST);
    // The sky and shadow draws leave depth writes off, so they are restored here even when no
    // see-through mesh did it.
    gl.DepthMask(GL_TRUE);
    gl.BindVertexArray(0);
}

Mat4 SceneRenderer::DrawPicture(const DrawList& picture, int width, int height, int bottom) {
    // Reset before Collect, which adds to the culled count.
    stats_ = {};
    const DrawnView& view = picture.view;
    const RenderSettings& settings = view.settings;
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    // Keeps the half angle at 85 degrees or less, where the tangent in DrawSky is still finite and
    // positive.
    const float fov = std::clamp(view.fieldOfView, 1.0f, 170.0f);
    const Mat4 viewProjection = PictureViewProjection(view, width, height);

    BeginPass(bottom, width, height, settings.fog);

    Collect(picture, Frustum(viewProjection));
    // False means there is not a single mesh or shadow to draw; the sky is drawn all the same.
    if (Upload()) {
        SetMeshUniforms(viewProjection, view.cameraPosition, settings);
        DrawOpaque();
    }
    // The sky fills only what no mesh covered; see-through meshes come after
    // it so they blend over the sky too.
    DrawSky(view.cameraRotation, fov, aspect, settings);
    // Shadows come before the see-through meshes so that those blend over a shadow seen through
    // them.
    DrawShadows(viewProjection);
    if (!transparent_.empty()) DrawTransparent();
    stats_.meshes = static_cast<int>(opaque_.size() + transparent_.size());
    // Handed back so that DrawFilm places its outlines with the very matrix the meshes used.
    return viewProjection;
}

void SceneRenderer::Draw(const DrawList& picture, int width, int height, int bottom) {
    DrawPicture(picture, width, height, bottom);
    EndPass();
}

void SceneRenderer::DrawFilm(const FilmPicture& picture, int width, int height) {
    // The outlines are set up at the first film picture, not in Init, so their failure cannot keep
    // the renderer from starting.
    if (!outlines_.tried()) {
        // Without its program the film still shows, only without outlines.
        std::string error;
        outlines_.Init(*gl_, error);
    }
    const Mat4 viewProjection = DrawPicture(picture, width, height, 0);
    outlines_.Draw(picture.volumes, viewProjection, width, height);
    EndPass();
}

bool SceneRenderer::Upload() {
    GlApi& gl = *gl_;
    // The position in kDrawOrder serves as the sorting key; a shape not listed there would sort
    // last.
    auto shapeRank = [](int shape) {
        for (int i = 0; i < kShapeCount; ++i)
            if (static_cast<int>(kDrawOrder[i]) == shape) return i;
        return kShapeCount;
    };
    // Near to far within each run of one shape and pattern (one program, one instanced call).
    std::sort(opaque_.begin(), opaque_.end(), [&](const Queued& a, const Queued& b) {
        int ra = shapeRank(a.shape), rb = shapeRank(b.shape);
        if (ra != rb) return ra < rb;
        if (a.pattern != b.pattern) return a.pattern < b.pattern;
        return a.distance < b.distance;
    });
    // Far to near, because blending is right only over what already lies behind.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Queued& a, const Queued& b) { return a.distance > b.distance; });

    // This order is what the draw methods' offsets rest on: with 10 opaque meshes, 3 transparent
    // ones and 2 shadows, the transparent records start at 10 and the shadows at 13.
    upload_.clear();
    for (const Queued& q : opaque_) upload_.push_back(q.instance);
    for (const Queued& q : transparent_) upload_.push_back(q.instance);
    for (const Instance& s : shadows_) upload_.push_back(s);
    if (upload_.empty()) return false;
    size_t bytes = upload_.size() * sizeof(Instance);
    gl.BindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    if (bytes > instanceCapacity_) {
        // Room for twice the need, so a scene that grows a little each frame does not enlarge the
        // buffer each time. 100 records reserve space for 200.
        instanceCapacity_ = bytes * 2;
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    } else {
        // Orphan last frame's storage so the driver need not wait for it.
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    }
    // Fills just the used front part; the storage behind it stays undefined and is never drawn.
    gl.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
    return true;
}

void SceneRenderer::SetMeshUniforms(const Mat4& viewProjection, const Vec3& cameraPosition,
                                    const RenderSettings& settings) {
    GlApi& gl = *gl_;
    // Uniform values belong to a program, so each mesh program gets its own copy, even one that no
    // mesh in this picture uses.
    for (size_t i = 0; i < meshPrograms_.size(); ++i) {
        const MeshUniforms& u = meshUniforms_[i];
        // Uniform calls write to the program in use, so this has to come first.
        meshPrograms_[i].Use();
        // GL_FALSE asks for no transposing, since Mat4 is already column-major as GL expects.
        gl.UniformMatrix4fv(u.viewProjection, 1, GL_FALSE, viewProjection.m);
        gl.Uniform3f(u.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
        gl.Uniform3f(u.toLight, light_.toLight.x, light_.toLight.y, light_.toLight.z);
        gl.Uniform3f(u.lightColor, light_.color.r, light_.color.g, light_.color.b);
        gl.Uniform1f(u.lightIntensity, light_.intensity);
        gl.Uniform1f(u.ambient, light_.ambient);
        gl.Uniform3f(u.fogColor, settings.fog.r, settings.fog.g, settings.fog.b);
        gl.Uniform2f(u.fogRange, settings.fogStart, settings.fogEnd);
    }
}

// A pattern outside the known range falls back to the plain program instead of indexing past the
// array.
const ShaderProgram& SceneRenderer::MeshProgram(int pattern) const {
    return meshPrograms_[static_cast<size_t>(pattern >= 0 && pattern < kPatternCount ? pattern : 0)];
}

void SceneRenderer::DrawOpaque() {
    GlApi& gl = *gl_;
    gl.Enable(GL_CULL_FACE);
    // Opaque: one instanced call per run of the same shape and pattern.
    size_t first = 0;
    // Upload's sorting puts equal shape and pattern side by side, so each run is found by walking
    // on to the first difference. A run from 5 up to but not including 8 draws 3 instances
    // starting at record 5.
    while (first < opaque_.size()) {
        size_t last = first;
        while (last < opaque_.size() && opaque_[last].shape == opaque_[first].shape &&
               opaque_[last].pattern == opaque_[first].pattern)
            ++last;
        MeshProgram(opaque_[first].pattern).Use();
        const GpuMesh& mesh = meshes_[static_cast<size_t>(opaque_[first].shape)];
        gl.BindVertexArray(mesh.vertexArray);
        BindInstanceAttributes(first * sizeof(Instance));
        gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                 static_cast<GLsizei>(last - first));
        ++stats_.drawCalls;
        first = last;
    }
}

void SceneRenderer::DrawTransparent() {
    GlApi& gl = *gl_;
    // DrawSky switched culling off, so it has to be turned on again here.
    gl.Enable(GL_CULL_FACE);
    // See-through meshes (shield bubbles and the like): far to near, one call each.
    {
        gl.Enable(GL_BLEND);
        // Alpha has factors of its own so that a solid background stays solid: 0.5 over 1 gives
        // 0.5 + 1 * 0.5 = 1, where the colour's factors would leave 0.75.
        gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // The depth test still hides these meshes behind solid ones, but they write no depth, so
        // one cannot cut away another that is drawn after it.
        gl.DepthMask(GL_FALSE);
        for (size_t i = 0; i < transparent_.size(); ++i) {
            MeshProgram(transparent_[i].pattern).Use();
            const GpuMesh& mesh = meshes_[static_cast<size_t>(transparent_[i].shape)];
            gl.BindVertexArray(mesh.vertexArray);
            // The transparent records follow the opaque ones in the buffer.
            BindInstanceAttributes((opaque_.size() + i) * sizeof(Instance));
            gl.DrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
            ++stats_.drawCalls;
        }
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
    }
}

void SceneRenderer::DrawSky(const Quat& cameraRotation, float fovY, float aspect, const RenderSettings& settings) {
    GlApi& gl = *gl_;
    skyProgram_.Use();
    Vec3 right = cameraRotation * Vec3::Right(), up = cameraRotation * Vec3::Up(),
         forward = cameraRotation * Vec3::Forward();
    // Half the view's height at distance 1; a 90 degree view gives 1, and with an aspect of 2 the
    // half width is 2.
    float tanY = std::tan(fovY * kDegToRad * 0.5f);
    // Looking further down than this the sky shader gives the fog colour alone (its smoothstep to -0.1).
    constexpr float kFogBelow = -0.1f;
    // The sky starts at this height. The screen below it keeps the fog colour of BeginPass's
    // clear, which is what the shader would give there, so those pixels need no shading.
    const float bottom = LowestScreenYLookingAbove(right, up, forward, {tanY * aspect, tanY}, kFogBelow);
    gl.Uniform1f(skyProgram_.Uniform("uBottom"), bottom);
    gl.Uniform3f(skyProgram_.Uniform("uRight"), right.x, right.y, right.z);
    gl.Uniform3f(skyProgram_.Uniform("uUp"), up.x, up.y, up.z);
    gl.Uniform3f(skyProgram_.Uniform("uForward"), forward.x, forward.y, forward.z);
    gl.Uniform2f(skyProgram_.Uniform("uTanHalf"), tanY * aspect, tanY);
    gl.Uniform3f(skyProgram_.Uniform("uSky"), settings.sky.r, settings.sky.g, settings.sky.b);
    gl.Uniform3f(skyProgram_.Uniform("uHorizon"), settings.horizon.r, settings.horizon.g, settings.horizon.b);
    gl.Uniform3f(skyProgram_.Uniform("uFogColor"), settings.fog.r, settings.fog.g, settings.fog.b);
    // The sky must leave no depth behind, or it could hide what is blended in after it.
    gl.DepthMask(GL_FALSE);
    // Culling stays off for the shadows that follow.
    gl.Disable(GL_CULL_FACE);
    gl.BindVertexArray(skyArray_);
    gl.DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    ++stats_.drawCalls;
}

void SceneRenderer::DrawShadows(const Mat4& viewProjection) {
    if (shadows_.empty()) return;
    GlApi& gl = *gl_;
    shadowProgram_.Use();
    gl.UniformMatrix4fv(shadowProgram_.Uniform("uViewProjection"), 1, GL_FALSE, viewProjection.m);
    gl.Enable(GL_BLEND);
    // The colour is blended by the shadow's alpha, while the factors zero and one leave the
    // target's own alpha untouched.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    gl.DepthMask(GL_FALSE);
    gl.Enable(GL_POLYGON_OFFSET_FILL);
    // Pulls the shadow's depth towards the viewer, since its small lift off the ground is lost to
    // depth rounding at a distance.
    gl.PolygonOffset(-1, -4);
    const GpuMesh& plane = meshes_[static_cast<size_t>(MeshShape::Plane)];
    gl.BindVertexArray(plane.vertexArray);
    // The shadows' records lie behind both mesh lists. They share the plane's mesh, so one
    // instanced call draws them together.
    BindInstanceAttributes((opaque_.size() + transparent_.size()) * sizeof(Instance));
    gl.DrawElementsInstanced(GL_TRIANGLES, plane.indexCount, GL_UNSIGNED_SHORT, nullptr,
                             static_cast<GLsizei>(shadows_.size()));
    ++stats_.drawCalls;
    gl.Disable(GL_POLYGON_OFFSET_FILL);
    gl.Disable(GL_BLEND);
}

}  // namespace qv
