#pragma once
// The in-run HUD's controller. For now it carries the start countdown's text
// object, which the runner shows "3", "2", "1" on.

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class BasicGameplayUI : public Behaviour {
public:
    // Registered at start-up, so creation handlers must not rely on it.
    static inline Ref<BasicGameplayUI> instance;

    // Object carrying the countdown's text widget; hidden outside the countdown.
    Ref<GameObject> countDownText;

    // Start-up: registers the class-wide instance and hides the countdown.
    void OnStart() override;
};

}  // namespace qv
