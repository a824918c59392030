#pragma once
// Keeps its own object on the chosen character's hip bone.

#include "platform/object.h"

namespace qv {

class FollowRootBone : public Behaviour {
public:
    // After every per-frame handler, so the bone has its pose of this frame.
    void OnAfterFrame() override;
};

}  // namespace qv
