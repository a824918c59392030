#pragma once
// The in-run HUD's controller. For now it carries the start countdown's text
// object, which the runner shows "3", "2", "1" on.

#include "common/run_hud.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class BasicGameplayUI : public RunHud {
public:
    // Registered at start-up, so creation handlers must not rely on it.
    static inline Ref<BasicGameplayUI> instance;

    // countDownText (from RunHud): the object carrying the countdown's text widget.

    // Start-up: registers the class-wide instance (also as RunHud) and hides the countdown.
    void OnStart() override;
};

}  // namespace qv
