/*
 * Checks how a world is turned into the flat list a drawer reads: the view, the light, the meshes
 * and the blob shadows. The first tests build small scenes, call CollectDrawList directly and look
 * up each object's mesh in the result by id. They cover the fallback view, the filters by active
 * state, visibility and layer, and a list being filled a second time. The last test lets
 * World::Frame take the list itself and reads it from a render hook, which shows when in the frame
 * it is taken.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/world.h"

namespace qv {
namespace {

GameObject& MeshAt(World& world, const char* name, Vec3 at, GameObject* parent = nullptr) {
    GameObject& object = world.CreateObject(name, parent);
    object.transform().SetPosition(at);
    object.AddComponent<MeshRenderer>();
    return object;
}

bool Holds(const DrawList& list, const GameObject& object) {
    // A drawn mesh's id is the address of its MeshRenderer as an integer, so objects sharing a
    // name, like the two limbs below, are still told apart. The object passed in must have a
    // MeshRenderer.
    const auto id = reinterpret_cast<std::uintptr_t>(object.GetComponent<MeshRenderer>());
    for (const DrawnMesh& mesh : list.meshes)
        if (mesh.id == id) return true;
    return false;
}

TEST(DrawList, WithoutCameraOrLightTheDefaultViewAndLight) {
    World world;
    MeshAt(world, "Wall", {0, 1, 0});
    DrawList list;
    CollectDrawList(world, list);
    EXPECT_FALSE(list.view.hasCamera);
    EXPECT_FALSE(list.view.hasLight);
    EXPECT_FLOAT_EQ(list.view.cameraPosition.z, -6);
    // Turning the forward vector by the camera's rotation gives the direction of view; a y below
    // -0.2 means it is pitched down by more than about 11.5 degrees.
    const Vec3 down = list.view.cameraRotation * Vec3::Forward();
    EXPECT_LT(down.y, -0.2f) << "the view without a camera looks down at the road";
    EXPECT_EQ(list.meshes.size(), 1u);
}

TEST(DrawList, HoldsWhatIsActiveAndVisibleOnTheCamerasLayersAndTheFirstLight) {
    World world;
    GameObject& camera = world.CreateObject("Camera");
    camera.SetTag(kMainCameraTag);
    camera.transform().SetPosition({0, 2, -4});
    // The mask has one bit per layer. Clearing bit 5 hides layer 5 and leaves the other layers
    // drawn.
    camera.AddComponent<Camera>().cullingMask = ~(1u << 5);
    // Sun must be created before Moon: the two intensities differ so that the check below can tell
    // which light was taken.
    world.CreateObject("Sun").AddComponent<Light>().intensity = 0.7f;
    world.CreateObject("Moon").AddComponent<Light>().intensity = 0.1f;

    GameObject& shown = MeshAt(world, "Shown", {0, 0, 10});
    GameObject& behind = MeshAt(world, "Behind the camera", {0, 0, -50});
    GameObject& off = MeshAt(world, "Switched off", {0, 0, 10});
    // This shadow is here to be left out: if inactive objects were collected, the list would hold
    // two shadows instead of one.
    off.AddComponent<BlobShadow>();
    off.SetActive(false);
    GameObject& hidden = MeshAt(world, "Hidden", {1, 0, 10});
    hidden.GetComponent<MeshRenderer>()->visible = false;
    hidden.AddComponent<BlobShadow>().radius = 2;
    GameObject& masked = MeshAt(world, "On a masked layer", {0, 0, 10});
    masked.SetLayer(5);
    // A skinned body's meshes are drawn on the body's layer, whatever their own.
    GameObject& maskedBody = world.CreateObject("Masked body");
    maskedBody.AddComponent<SkinnedMesh>();
    maskedBody.SetLayer(5);
    // The limb stays on its default layer, which the camera draws, so only the body's layer 5 can
    // hide it. The shown limb below is the reverse case.
    GameObject& maskedLimb = MeshAt(world, "Limb", {0, 0, 10}, &maskedBody);
    GameObject& shownBody = world.CreateObject("Shown body");
    shownBody.AddComponent<SkinnedMesh>();
    GameObject& shownLimb = MeshAt(world, "Limb", {0, 0, 10}, &shownBody);
    shownLimb.SetLayer(5);

    DrawList list;
    CollectDrawList(world, list);
    EXPECT_TRUE(list.view.hasCamera);
    EXPECT_FLOAT_EQ(list.view.cameraPosition.z, -4);
    EXPECT_TRUE(list.view.hasLight);
    EXPECT_FLOAT_EQ(list.view.lightIntensity, 0.7f) << "the first light in the tree";

    const struct {
        const GameObject* object;
        bool held;
    } cases[] = {{&shown, true},      {&behind, true} /* culling is the drawer's */,
                 {&off, false},       {&hidden, false},
                 {&masked, false},    {&maskedLimb, false},
                 {&shownLimb, true}};
    for (const auto& c : cases) EXPECT_EQ(Holds(list, *c.object), c.held) << c.object->name();
    // The three are Shown, the one behind the camera and the shown body's limb.
    EXPECT_EQ(list.meshes.size(), 3u);
    // The invisible mesh still casts its shadow; the switched-off object casts none.
    ASSERT_EQ(list.shadows.size(), 1u);
    EXPECT_FLOAT_EQ(list.shadows[0].radius, 2);
    EXPECT_FLOAT_EQ(list.shadows[0].position.x, 1);

    // Taken again, the list holds only what is there now.
    shown.SetActive(false);
    // Switching off Shown leaves two meshes. Hidden had no mesh in the list, but it cast the only
    // shadow, so that goes as well.
    hidden.SetActive(false);
    CollectDrawList(world, list);
    EXPECT_EQ(list.meshes.size(), 2u);
    EXPECT_TRUE(list.shadows.empty());
}

// The picture a render hook reads is the frame's own, taken after the frame's handlers moved
// things; a world that neither draws nor records takes none.
class Slide : public Behaviour {
public:
    // The step is one unit a frame whatever the frame's length, so x counts the frames run.
    void OnFrame() override { transform().SetPosition(transform().position() + Vec3{1, 0, 0}); }
};

TEST(DrawList, TheFrameTakesItForTheRenderHookAndOnlyWhenSomeoneReadsIt) {
    World world;
    GameObject& mover = MeshAt(world, "Mover", {0, 0, 0});
    mover.AddComponent<Slide>();
    world.Frame(1.0 / 60);
    EXPECT_TRUE(world.drawList().meshes.empty()) << "no one draws or records: no picture taken";

    std::vector<float> seen;
    world.SetRenderHook([&] {
        // A failed ASSERT leaves only this lambda, not the test; seen then stays short and the
        // comparison at the end fails too.
        ASSERT_EQ(world.drawList().meshes.size(), 1u);
        seen.push_back(world.drawList().meshes[0].position.x);
    });
    world.Frame(1.0 / 60);
    world.Frame(1.0 / 60);
    // The frame before the hook was set already moved the mesh to 1. A picture taken before the
    // handlers ran would give 1 and 2 here.
    EXPECT_EQ(seen, (std::vector<float>{2, 3}));
}

}  // namespace
}  // namespace qv
