#pragma once
// The runner's three timed power-ups (shield, hover, coin magnet): one
// count-down timer each, the effect shown on the runner, the HUD meter and
// when the HUD's power-up buttons show. Sits on the runner's object beside
// its PlayerModel.

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class PowerUpsHandler : public Behaviour {
public:
    // Registered at start-up, so creation handlers must not rely on it.
    static const Ref<PowerUpsHandler>& instance(const World& world) { return InstancesOf(world).Get<PowerUpsHandler>(); }

    // Seconds of a full power-up; set at start-up from the chosen character (11 or 7).
    // A timer holds the seconds left (-1 at start-up); the power-up is on while it is above 0.
    // The active flag is the timer > 0 as found by the last per-frame step.
    // Meter images keep their fill image as their third child.
    float shieldUpTime = 7;
    float shieldTimer = -1;
    bool shieldActive = false;
    Ref<GameObject> shieldEffect;
    Ref<GameObject> shieldMeterImage;
    Ref<GameObject> shieldButton;

    float hoverUpTime = 7;
    float hoverTimer = -1;
    bool hoverActive = false;
    Ref<GameObject> hoverEffect;
    Ref<GameObject> hoverMeterImage;
    Ref<GameObject> hoverButton;

    float magnetUpTime = 7;
    float magnetTimer = -1;
    bool magnetActive = false;
    Ref<GameObject> magnetEffect;
    Ref<GameObject> magnetMeterImage;
    Ref<GameObject> magnetButton;

    // Registers the instance, hides the meter fills, turns all three off and
    // takes the up-times from the PlayerModel on the same object.
    void OnStart() override;
    // Updates flags, effects, meters (counting down while the runner moves) and buttons.
    void OnFrame() override;

    // Start or restart one power-up at its full up-time (times do not add up);
    // each counts one more into its saved statistic.
    void GetShield();
    void GetHover();
    void GetMagnet();
};

}  // namespace qv
