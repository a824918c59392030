#pragma once
// Makes the camera rig follow the runner: the runner's heading at a fixed
// downward pitch, and a damped glide after a follow point.

#include "platform/object.h"

namespace qv {

class CameraControl : public Behaviour {
public:
    Ref<GameObject> playerCharacter;  // the runner, found at start-up
    float smoothTime = 0.2f;          // multiplied by the frame time each frame
    Ref<GameObject> target;           // the point the rig follows
    Vec3 velocity;                    // the smoothing's velocity, carried across frames

    static constexpr float kPitch = 19.5f;  // degrees, downward

    // Start-up: takes the runner's object.
    void OnStart() override;
    // Per frame: turns with the runner and glides toward the target.
    void OnFrame() override;

private:
    // The rig's rotation for the runner's rotation, made again only when the runner turned.
    struct Facing {
        Quat runner;
        Quat rig;
        bool known = false;
    };
    Facing facing_;
};

}  // namespace qv
