/*
 * Makes the controller along with the animator and unregisters from the world on destruction.
 */
#include "platform/animator_component.h"

#include "platform/world.h"

namespace qv {

Animator::Animator() : controller_(std::make_unique<AnimatorController>()) {}

Animator::~Animator() { world().UnregisterAnimator(*this); }

}  // namespace qv
