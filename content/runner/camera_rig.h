#pragma once
// The camera rig: follows the runner's follow point; its child is the main camera.

namespace qv {

class World;
class GameObject;

// Builds the rig (with CameraControl) and the camera tagged "MainCamera" under it.
GameObject& BuildCameraRig(World& world, GameObject& followPoint);

}  // namespace qv
