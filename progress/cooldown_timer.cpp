/*
 * Keeps a reward button shut for a fixed wait after each press and pays out when a video is
 * completed. The saved opening time is read once at start-up; after that each frame derives the
 * time left from lastChestOpen and the clock, so no countdown is stored. A press restarts the wait
 * at once, while the payment comes later through the video's callback, which may outlive the
 * component.
 */
#include "progress/cooldown_timer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "common/saved_keys.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/saturating.h"
#include "progress/ui_manager.h"
#include "services/advertising.h"
#include "services/localized_text.h"

namespace qv {

namespace {
// A tick is 100 ns, so 10,000 of them make one millisecond.
constexpr std::uint64_t kTicksPerMillisecond = 10000;
}

std::uint64_t CooldownTimer::ReadLastTime(const std::string& text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be digits that fit in 64 bits: "12x" stops early and gives 0. An opening
    // time of 0 lies so far back that the chest counts as ready.
    if (text.empty() || ec != std::errc() || ptr != end) return 0;
    return value;
}

std::string CooldownTimer::CountdownText(float remainingSeconds) {
    const int hours = static_cast<int>(remainingSeconds) / 3600;
    // For 3725.6 seconds: 1 hour leaves 125.6, which is 2 minutes and 5.6 seconds, shown as
    // "1:02:06".
    const float rest = remainingSeconds - static_cast<float>(hours) * 3600.0f;
    const int minutes = static_cast<int>(rest) / 60;
    const float seconds = std::fmod(rest, 60.0f);
    // Whole-number formats round halves away from zero.
    const long roundedSeconds = std::lround(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%d:%02d:%02ld", hours, minutes, roundedSeconds);
    return text;
}

float CooldownTimer::RemainingSeconds(std::uint64_t nowTicks) const {
    // A clock set back before the opening wraps to a huge elapsed time: the chest is ready.
    const std::uint64_t elapsedMs = (nowTicks - lastChestOpen) / kTicksPerMillisecond;
    // The subtraction is done on integers first, as a float cannot hold present-day tick counts to
    // the second. With the default wait, one hour elapsed leaves (14,400,000 - 3,600,000) / 1000 =
    // 10,800 seconds.
    return (msToWait - static_cast<float>(elapsedMs)) / 1000.0f;
}

bool CooldownTimer::IsChestReady() {
    // Exactly zero seconds left still counts as waiting. A ready chest also gets its text here, so
    // callers need not set it.
    if (RemainingSeconds(world().clock().NowTicks()) < 0) {
        if (chestTimerText) chestTimerText->text = WordText(world(), "ReadyID", "Ready!");
        return true;
    }
    return false;
}

void CooldownTimer::OnStart() {
    chestButton = GetComponent<Button>();
    lastChestOpen = ReadLastTime(world().store().GetString(key::kLastTime));
    if (!IsChestReady()) {
        if (chestButton) chestButton->interactable = false;
    }
}

void CooldownTimer::OnFrame() {
    // An open button needs no countdown; shutting it on a press is what starts the updates again.
    if (!chestButton || chestButton->interactable) return;
    if (IsChestReady()) {
        chestButton->interactable = true;
        return;
    }
    if (chestTimerText) chestTimerText->text = CountdownText(RemainingSeconds(world().clock().NowTicks()));
}

void CooldownTimer::OnRewardedVideoButtonClicked() {
    lastChestOpen = world().clock().NowTicks();
    world().store().SetString(key::kLastTime, std::to_string(lastChestOpen));
    if (chestButton) chestButton->interactable = false;
    Advertising* ads = Required(*this, Advertising::instance(world()), "Advertising (the chest's video)");
    if (!ads) return;
    const std::vector<std::string> networks = ads->SupportedNetworks();
    // The video may end after a scene load has destroyed this component, so the callback checks
    // the Ref and otherwise pays through the world, which must still exist then.
    Ref<CooldownTimer> self(this);
    World& gameWorld = world();
    ads->ShowRewardedVideo(
        [self, &gameWorld](bool completed, const std::string&) {
            if (CooldownTimer* chest = self.get()) chest->CompleteMethod(completed);
            else PayChestReward(gameWorld, completed);
        },
        networks.empty() ? std::string() : networks.front());
}

void CooldownTimer::CompleteMethod(bool completed) { PayChestReward(world(), completed); }

void PayChestReward(World& world, bool completed) {
    if (!completed) return;
    if (UIManager* wallet = UIManager::UIInstance(world).get()) {
        wallet->ModifyCCoin(CooldownTimer::kReward);
        return;
    }
    Store& store = world.store();
    store.SetInt(key::kCoins, SaturatingAdd(store.GetInt(key::kCoins), CooldownTimer::kReward));
}

}  // namespace qv
