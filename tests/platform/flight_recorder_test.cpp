#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/flight_recorder.h"
#include "platform/world.h"

namespace qv {
namespace {

constexpr float kSpeed = 2;  // units a second along x

// Places its object at x = kSpeed * game time, so every recorded frame says when it was made.
class Mover : public Behaviour {
public:
    float z = 10;
    void OnFrame() override { transform().SetPosition({kSpeed * static_cast<float>(world().time().time()), 0, z}); }
};

// A camera looking down +z, a followed capsule at the origin, moving meshes ahead of it, a
// tagged collider beside it, one far away and an untagged collider near it.
struct Scene {
    World world{1};
    // The world holds these colliders; no test destroys them, so the plain pointers stay good as
    // long as the scene does.
    CapsuleCollider* runner = nullptr;
    BoxCollider* hazard = nullptr;
    BoxCollider* farHazard = nullptr;
    BoxCollider* scenery = nullptr;

    explicit Scene(int movingMeshes = 1) {
        GameObject& camera = world.CreateObject("Camera");
        camera.SetTag(kMainCameraTag);
        camera.AddComponent<Camera>();
        camera.transform().SetPosition({0, 3, -6});
        GameObject& body = world.CreateObject("Runner");
        body.AddComponent<Rigidbody>();
        runner = &body.AddComponent<CapsuleCollider>();
        for (int i = 0; i < movingMeshes; ++i) {
            GameObject& mesh = world.CreateObject("Moving");
            mesh.AddComponent<MeshRenderer>();
            mesh.AddComponent<Mover>().z = 10.0f + static_cast<float>(i);
        }
        hazard = &Collider(world, "Enemy", {1, 0, 3});
        farHazard = &Collider(world, "Enemy", {0, 0, 200});
        scenery = &Collider(world, "", {-1, 0, 3});
    }
    static BoxCollider& Collider(World& world, const char* tag, Vec3 at) {
        GameObject& object = world.CreateObject(tag);
        object.SetTag(tag);
        object.transform().SetPosition(at);
        return object.AddComponent<BoxCollider>();
    }
    FlightRecorder& recorder() { return world.flightRecorder(); }
    // Both calls are needed: Follow without Enable records nothing, as the first test checks.
    void Record() {
        recorder().Enable();
        recorder().Follow(*runner, {"Enemy"});
    }
    void Run(double seconds, double fps) {
        // Rounding keeps a product that falls just under a whole number from losing a frame; 1.5 s
        // at 60 fps gives 90 frames.
        for (int i = 0, n = static_cast<int>(std::lround(seconds * fps)); i < n; ++i) world.Frame(1.0 / fps);
    }
};

// The mesh's x in a picture tells the game time it shows.
float ShownX(const FilmPicture& picture) {
    // EXPECT rather than ASSERT, since ASSERT can't be used in a function that returns a value.
    // The -1 below is an x no recorded frame can have, because game time doesn't go below zero.
    EXPECT_EQ(picture.meshes.size(), 1u);
    return picture.meshes.empty() ? -1 : picture.meshes[0].position.x;
}

TEST(FlightRecorder, IsOffUntilEnabledAndThenKeepsOnlyTheLastSixSeconds) {
    Scene scene;
    scene.recorder().Follow(*scene.runner, {"Enemy"});
    scene.Run(1, 60);
    EXPECT_EQ(scene.recorder().frameCount(), 0);
    scene.recorder().MarkFinalHit(scene.world, *scene.hazard);
    EXPECT_FALSE(scene.recorder().hasFilm());

    scene.Record();
    scene.Run(8, 60);
    FlightRecorder& recorder = scene.recorder();
    // Index 0 is the oldest frame held. After 8 s of frames it may lie no further back than the
    // kept span, and at most two frames short of it.
    const double kept = recorder.FrameSecondsBeforeHit(0);
    EXPECT_LE(kept, FlightRecorder::kKeptSeconds);
    EXPECT_GT(kept, FlightRecorder::kKeptSeconds - 2.0 / 60);
    EXPECT_FALSE(recorder.hasFilm()) << "no hit, no film";
}

TEST(FlightRecorder, TheFinalHitFreezesAFilmOfFiveSecondsWithWhatWasHitAndTheMarks) {
    Scene scene;
    scene.Record();
    scene.Run(3, 60);
    scene.recorder().NoteMark(0);
    scene.Run(1.5, 60);
    scene.recorder().NoteMark(7);
    scene.recorder().NoteMark(2);
    scene.recorder().NoteMark(FlightRecorder::kMarkKinds);  // not a kind: ignored
    scene.recorder().NoteMark(-1);
    scene.Run(2.5, 60);
    FlightRecorder& recorder = scene.recorder();
    recorder.MarkFinalHit(scene.world, *scene.hazard);
    const int frames = recorder.frameCount();
    scene.Run(1, 60);
    EXPECT_EQ(recorder.frameCount(), frames) << "frozen at the hit";

    ASSERT_TRUE(recorder.hasFilm());
    EXPECT_NEAR(recorder.filmSeconds(), FlightRecorder::kFilmSeconds, 1.0 / 60);
    // Each mark sits on the frame after it was made, at its time before the hit (7 s); marks of
    // one frame by kind.
    const std::vector<FilmMark> marks = recorder.Marks();
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].kind, 0);
    EXPECT_NEAR(marks[0].secondsBeforeHit, 4.0 - 1.0 / 60, 1e-6);
    EXPECT_EQ(marks[1].kind, 2);
    EXPECT_EQ(marks[2].kind, 7);
    EXPECT_NEAR(marks[2].secondsBeforeHit, 2.5 - 1.0 / 60, 1e-6);

    // The frame of the hit: the followed one, then the one it met; the far one and scenery left out.
    FilmPicture hit;
    recorder.Picture(0, hit);
    ASSERT_EQ(hit.volumes.size(), 2u);
    EXPECT_EQ(hit.volumes[0].role, FilmVolume::Role::Followed);
    EXPECT_EQ(hit.volumes[0].id, reinterpret_cast<std::uintptr_t>(scene.runner));
    EXPECT_TRUE(hit.volumes[1].hit);
    EXPECT_EQ(hit.volumes[1].id, reinterpret_cast<std::uintptr_t>(scene.hazard));
    EXPECT_FLOAT_EQ(hit.volumes[1].placement.center.z, 3);
    EXPECT_NEAR(ShownX(hit), kSpeed * 7, 1e-3);
    EXPECT_TRUE(hit.view.hasCamera);
    EXPECT_FLOAT_EQ(hit.view.cameraPosition.z, -6);

    // Asked for before the film's start, the picture is its first frame.
    FilmPicture first;
    recorder.Picture(60, first);
    EXPECT_NEAR(first.secondsBeforeHit, recorder.filmSeconds(), 1e-9);
    EXPECT_NEAR(ShownX(first), kSpeed * (7 - recorder.filmSeconds()), 1e-3);
}

TEST(FlightRecorder, APictureBetweenTwoFramesBlendsTheirPlacements) {
    Scene scene;
    scene.Record();
    scene.Run(2, 30);
    scene.recorder().MarkFinalHit(scene.world, *scene.hazard);
    FlightRecorder& recorder = scene.recorder();
    const int last = recorder.frameCount() - 1;
    const double a = recorder.FrameSecondsBeforeHit(last - 2), b = recorder.FrameSecondsBeforeHit(last - 1);
    FilmPicture between;
    for (double part : {0.25, 0.5, 0.75}) {
        recorder.Picture(a + (b - a) * part, between);
        // The mesh moves evenly, so a straight blend must land on the exact place. Frames lie 1/30
        // s apart, so halfway between 2/30 and 1/30 s before the hit is 0.05 s, where x = 2 * 1.95
        // = 3.9.
        EXPECT_NEAR(ShownX(between), kSpeed * static_cast<float>(2 - (a + (b - a) * part)), 1e-3) << part;
    }
}

TEST(FlightRecorder, AReviveDropsTheFilmAndRecordsAfresh) {
    Scene scene;
    scene.Record();
    scene.Run(2, 60);
    scene.recorder().MarkFinalHit(scene.world, *scene.hazard);
    ASSERT_TRUE(scene.recorder().hasFilm());
    // Showing is switched on first so that Resume has both the film and the showing state to
    // clear.
    scene.recorder().Show(1);
    scene.recorder().Resume();
    EXPECT_FALSE(scene.recorder().hasFilm());
    EXPECT_FALSE(scene.recorder().showing());
    scene.Run(1, 60);
    scene.recorder().MarkFinalHit(scene.world, *scene.hazard);
    ASSERT_TRUE(scene.recorder().hasFilm());
    // Only the second run after Resume counts; had the earlier 2 s survived, the film would last
    // about 3 s.
    EXPECT_NEAR(scene.recorder().filmSeconds(), 1, 2.0 / 60);
}

TEST(FlightRecorder, RingsWrapAndKeepOnlyWholeFramesInOrder) {
    struct Case {
        const char* name;
        FlightRecorder::Room room;
        int meshesAFrame;
        int mostFrames;
    } cases[] = {
        // 85 frames a second fill 100 frames in 1.2 s: the frame ring wraps.
        {"frames", {100, 1u << 12, 64}, 1, 100},
        // Five meshes a frame in a pool of 64 (at most 8 a frame): the mesh pool wraps first.
        {"meshes", {480, 64, 64}, 5, 64 / 5},
    };
    for (const Case& c : cases) {
        Scene scene(c.meshesAFrame);
        FlightRecorder recorder(c.room);
        recorder.Enable();
        recorder.Follow(*scene.runner, {"Enemy"});
        for (int i = 0; i < 300; ++i) {
            scene.world.Frame(1.0 / 85);
            recorder.Capture(scene.world, scene.world.TakeDrawList());
        }
        recorder.MarkFinalHit(scene.world, *scene.hazard);
        ASSERT_TRUE(recorder.hasFilm()) << c.name;
        EXPECT_LE(recorder.frameCount(), c.mostFrames) << c.name;
        EXPECT_GE(recorder.frameCount(), c.mostFrames / 2) << c.name;
        const double hitAt = scene.world.time().time();
        FilmPicture picture;
        for (int i = 0; i < recorder.frameCount(); ++i) {
            const double before = recorder.FrameSecondsBeforeHit(i);
            if (i > 0) {
                EXPECT_LT(before, recorder.FrameSecondsBeforeHit(i - 1)) << c.name;
            }
            recorder.Picture(before, picture);
            ASSERT_EQ(picture.meshes.size(), static_cast<size_t>(c.meshesAFrame)) << c.name << " frame " << i;
            for (const DrawnMesh& mesh : picture.meshes)
                EXPECT_NEAR(mesh.position.x, kSpeed * (hitAt - before), 1e-3) << c.name << " frame " << i;
        }
    }
}

}  // namespace
}  // namespace qv
