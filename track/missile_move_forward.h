#pragma once
// Flies the launched missile along its own up axis.

#include "platform/object.h"

namespace qv {

class MissileMoveForward : public Behaviour {
public:
    // Units per second.
    float speed = 15;

    // Per frame while active: moves along the missile's up direction.
    void OnFrame() override;
};

}  // namespace qv
