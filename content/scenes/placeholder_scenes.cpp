/*
 * Builds the start-up scene: a camera, and a stretched canvas with a title and a loading line. The
 * canvas comes before the texts because each is created as its child. The same canvas then goes to
 * AddStartUpLoader, which adds the bar and the script that fills it.
 */
#include "content/scenes/placeholder_scenes.h"

#include "common/scene_names.h"
#include "common/tags.h"
#include "platform/widgets.h"
#include "content/screens/loading_canvas.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "services/localized_text.h"

namespace qv {

namespace {

GameObject& MakeCanvas(World& world) {
    GameObject& canvas = world.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<UIRect>().SetStretched();
    return canvas;
}

GameObject& MakeText(World& world, GameObject& parent, const std::string& name, const std::string& text,
                     Vec2 anchor, Vec2 size, float fontSize) {
    GameObject& object = world.CreateObject(name, &parent);
    object.AddComponent<UIRect>().SetCentered(anchor, size);
    auto& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    object.AddComponent<TextShadow>();
    return object;
}

void MakeBackdrop(World& world) {
    // Replaces the whole settings object, so sky or fog values set earlier in this world do not
    // carry into this scene.
    world.renderSettings() = RenderSettings{};
    GameObject& camera = world.CreateObject("Main Camera");
    camera.SetTag(tag::kMainCamera);
    camera.AddComponent<Camera>();
    camera.transform().SetPosition({0, 3, -8});
}

}  // namespace

void BuildStartUpScene(World& world) {
    MakeBackdrop(world);
    GameObject& canvas = MakeCanvas(world);
    MakeText(world, canvas, "Title", "Quorvane", {0.5f, 0.55f}, {900, 200}, 120);
    // At 0.4 this line sits between the title at 0.55 and the bar at 0.3.
    MakeText(world, canvas, "Loading", "Loading...", {0.5f, 0.4f}, {900, 100}, 56);
    AddStartUpLoader(world, canvas);
}

}  // namespace qv
