#include "platform/draw_list.h"

#include "platform/world.h"

namespace qv {

namespace {

// A mesh under a skinned body is drawn on the body's layer, as one skinned mesh would be.
int DrawnLayer(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->parent())
        if (o->GetComponent<SkinnedMesh>()) return o->layer();
    return object.layer();
}

struct Taking {
    DrawList* out;
    const Camera* camera;
    bool everyLayer;
    const ColourSwaps* swaps;  // the player's palette, drawn into the picture's colours

    void Visit(GameObject& object) {
        // Cheap tests first: most objects of a run carry neither a mesh nor a light.
        const auto& components = object.components();
        if (components.empty()) return;
        DrawnView& view = out->view;
        const MeshRenderer* mesh = nullptr;
        const BlobShadow* shadow = nullptr;
        const Light* light = nullptr;
        for (const auto& c : components) {
            if (!mesh) mesh = dynamic_cast<const MeshRenderer*>(c.get());
            if (!shadow) shadow = dynamic_cast<const BlobShadow*>(c.get());
            if (!light && !view.hasLight) light = dynamic_cast<const Light*>(c.get());
        }
        if (!mesh && !shadow && !light) return;
        if (!object.activeInHierarchy()) return;
        const Transform& t = object.transform();
        // The first light of the tree lights the picture.
        if (light) {
            view.hasLight = true;
            view.lightDirection = light->direction;
            view.lightColor = light->color;
            view.lightIntensity = light->intensity;
            view.lightAmbient = light->ambient;
        }
        if (shadow) out->shadows.push_back(DrawnShadow{t.position(), shadow->radius, shadow->groundHeight});
        if (!mesh || !mesh->visible) return;
        if (!everyLayer && !camera->Draws(DrawnLayer(object))) return;
        DrawnMesh& drawn = out->meshes.emplace_back();
        drawn.id = reinterpret_cast<std::uintptr_t>(mesh);
        drawn.shape = mesh->shape;
        drawn.pattern = mesh->pattern;
        drawn.unlit = mesh->unlit;
        drawn.position = t.position();
        drawn.rotation = t.rotation();
        drawn.scale = t.lossyScale();
        drawn.color = SwappedColour(swaps, mesh->color);
        drawn.patternColor = SwappedColour(swaps, mesh->patternColor);
        drawn.textureScale = mesh->textureScale;
        drawn.textureOffset = mesh->textureOffset;
    }
};

}  // namespace

void CollectDrawList(const World& world, DrawList& out) {
    out.meshes.clear();
    out.shadows.clear();
    DrawnView& view = out.view;
    view = DrawnView{};
    view.settings = world.renderSettings();
    const Camera* camera = world.mainCamera();
    if (camera) {
        view.hasCamera = true;
        view.cameraPosition = camera->transform().position();
        view.cameraRotation = camera->transform().rotation();
        view.fieldOfView = camera->fieldOfView;
        view.nearClip = camera->nearClip;
        view.farClip = camera->farClip;
    }
    Taking taking{&out, camera, !camera || camera->cullingMask == 0xFFFFFFFFu, view.settings.colourSwaps.get()};
    // One pointer captured: the visitor fits in std::function's own storage and allocates nothing.
    Taking* const visitor = &taking;
    world.VisitObjects([visitor](GameObject& object) { visitor->Visit(object); });
}

}  // namespace qv
