#pragma once
// The reward chest: pays 500 Bytes for a rewarded video watched to the end, then stays shut for
// msToWait on the device clock, counted from the opening saved in "LastTime" (100 ns ticks
// since year 1, as decimal digits), across scenes and restarts.

#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class World;

class CooldownTimer : public Behaviour {
public:
    static constexpr std::int32_t kReward = 500;

    float msToWait = 4 * 3600 * 1000.0f;
    Ref<Text> chestTimerText;

    // Start-up: finds the button, reads "LastTime" and shuts the button while the chest waits.
    void OnStart() override;
    // Re-opens the chest once the wait is over, else shows the countdown.
    void OnFrame() override;

    // The chest button: saves the opening time, shuts the button, shows a rewarded video.
    void OnRewardedVideoButtonClicked();

    // "LastTime" read as an unsigned decimal number; absent or not a number gives 0.
    static std::uint64_t ReadLastTime(const std::string& text);
    // Countdown text for seconds left: "1:02:06" (hours, minutes truncated; seconds rounded).
    static std::string CountdownText(float remainingSeconds);
    // Seconds still to wait (negative once ready), at the given clock reading.
    float RemainingSeconds(std::uint64_t nowTicks) const;

private:
    bool IsChestReady();
    void CompleteMethod(bool completed);

    Ref<Button> chestButton;
    std::uint64_t lastChestOpen = 0;
};

// Pays the chest's reward into the scene's wallet, or straight into the saved store when the
// scene changed before the video's answer came.
void PayChestReward(World& world, bool completed);

}  // namespace qv
