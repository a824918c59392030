#pragma once
// The rate-the-game prompt the game calls, and its scripted form (which only counts).

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class RatePrompt : public Behaviour {
public:
    static const Ref<RatePrompt>& instance(const World& world) { return InstancesOf(world).Get<RatePrompt>(); }

    void OnCreate() override { InstancesOf(world()).Set<RatePrompt>(this); }
    // Shows the prompt now, whatever its own conditions say.
    virtual void ShowNow() = 0;
};

class ScriptedRatePrompt : public RatePrompt {
public:
    int promptsShown = 0;
    void ShowNow() override { ++promptsShown; }
};

}  // namespace qv
