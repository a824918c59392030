#pragma once
// The game service the game calls: sign in, and show its achievements and leaderboards screens.
// The game submits nothing to it; the screens compute what they show from the saved progress.

#include <functional>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class GameService : public Behaviour {
public:
    static const Ref<GameService>& instance(const World& world) { return InstancesOf(world).Get<GameService>(); }
    using SignInDone = std::function<void(bool success)>;

    void OnCreate() override { InstancesOf(world()).Set<GameService>(this); }

    // done runs later with whether the player is signed in.
    virtual void SignIn(SignInDone done) = 0;
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboards() = 0;
};

}  // namespace qv
