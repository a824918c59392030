#pragma once
// Shifts its own object sideways by the device tilt, every frame.

#include "platform/object.h"

namespace qv {

class TiltMove : public Behaviour {
public:
    static constexpr float kStep = 0.2f;  // units per g, per frame (not scaled by frame time)

    // Per frame: local x += accelerometer x x 0.2.
    void OnFrame() override;
};

}  // namespace qv
