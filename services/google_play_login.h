#pragma once
// The game-service sign-in object of the start-up scene. It outlives scene loads, asks the game
// service to sign in once per installation ("GoogleLoginPref"), and starts the advertising
// service. A copy made by a later load of its scene destroys itself.

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class GooglePlayLogin : public Behaviour {
public:
    static const Ref<GooglePlayLogin>& googlePlayLoginInstance(const World& world) { return InstancesOf(world).Get<GooglePlayLogin>(); }

    // Creation: registers or destroys itself, survives loads, signs in on the first launch.
    void OnCreate() override;
    // Start-up: initialises the advertising service.
    void OnStart() override;

private:
    void OnLoginSucceed(bool success);
};

}  // namespace qv
