// The camera rig: in place on the first frame, then a damped glide toward its target, and the runner's heading.
#include <gtest/gtest.h>

#include "platform/world.h"
#include "runner/camera_control.h"

namespace qv::testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

TEST(CameraFollow, SettlesOnAStillTargetWithoutPassingIt) {
    World world{1};
    GameObject& target = world.CreateObject("Target");
    target.transform().SetPosition({3, 4, 50});
    GameObject& runner = world.CreateObject("Runner");
    runner.transform().SetEulerAngles({0, 90, 0});
    CameraControl* rig = nullptr;
    world.Create(Template{"Rig", [&](GameObject& root) {
                     rig = &root.AddComponent<CameraControl>();
                     // A slow glide, so the approach takes many frames.
                     rig->smoothTime = 20;
                     rig->target = &target;
                     rig->playerCharacter = &runner;
                 }},
                 {0, 0, 0}, Quat::Identity());

    // The first frame already stands at the target: no glide in from where the rig was built.
    world.Frame(kFrame);
    EXPECT_NEAR(Distance(rig->transform().position(), target.transform().position()), 0.0f, 1e-4f);

    // From then on it glides after a target that moves.
    target.transform().SetPosition({3, 4, 90});
    const Vec3 goal = target.transform().position();
    const Vec3 start = rig->transform().position();
    float lastDistance = Distance(start, goal);
    int approachFrames = 0;
    for (int frame = 0; frame < 600; ++frame) {
        world.Frame(kFrame);
        Vec3 at = rig->transform().position();
        ASSERT_LE(Dot(goal - start, at - goal), 0.0f) << "passed the goal at frame " << frame;
        float distance = Distance(at, goal);
        ASSERT_LE(distance, lastDistance + 1e-5f) << "moved away at frame " << frame;
        if (distance < lastDistance) ++approachFrames;
        lastDistance = distance;
    }
    EXPECT_GT(approachFrames, 10) << "the rig jumped instead of gliding";
    EXPECT_NEAR(lastDistance, 0.0f, 1e-3f);

    Vec3 angles = rig->transform().eulerAngles();
    EXPECT_NEAR(angles.x, CameraControl::kPitch, 1e-3f);
    EXPECT_NEAR(angles.y, 90, 1e-3f);
    EXPECT_NEAR(angles.z, 0, 1e-3f);
}

}  // namespace
}  // namespace qv::testing
