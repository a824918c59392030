/*
 * Adds scaled accelerometer x to the local position each frame, so 0.5 g moves it 0.1 units.
 */
#include "runner/tilt_move.h"

#include "platform/world.h"

namespace qv {

void TiltMove::OnFrame() {
    Vec3 p = transform().localPosition();
    p.x += world().input().acceleration().x * kStep;
    transform().SetLocalPosition(p);
}

}  // namespace qv
