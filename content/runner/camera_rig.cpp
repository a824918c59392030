/*
 * Builds a rig outside the runner's hierarchy that follows a point through CameraControl, and
 * hangs the main camera below it.
 */
#include "content/runner/camera_rig.h"

#include "common/tags.h"
#include "content/tuning.h"
#include "platform/world.h"
#include "runner/camera_control.h"

namespace qv {

GameObject& BuildCameraRig(World& world, GameObject& followPoint) {
    GameObject& rig = world.CreateObject("CameraRig");
    // Starting on the follow point leaves the smoothing no distance to cover at the beginning,
    // instead of a glide from the origin.
    rig.transform().SetPosition(followPoint.transform().position());
    auto& control = rig.AddComponent<CameraControl>();
    control.target = followPoint;
    control.smoothTime = tuning::kCameraSmoothTime;

    GameObject& camera = world.CreateObject("Main Camera", &rig);
    camera.SetTag(tag::kMainCamera);
    auto& lens = camera.AddComponent<Camera>();
    lens.fieldOfView = 60;  // the runner widens it under the hover
    lens.farClip = 400;
    return rig;
}

}  // namespace qv
