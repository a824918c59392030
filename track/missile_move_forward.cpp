/*
 * Moves the object along its up axis in steps scaled by frame time, independent of frame rate.
 */
#include "track/missile_move_forward.h"

#include "platform/world.h"

namespace qv {

void MissileMoveForward::OnFrame() {
    transform().SetPosition(transform().position() + transform().up() * (speed * world().time().deltaTime()));
}

}  // namespace qv
