/*
 * Plays pretend advertisements on one overlay with a countdown. Both Show methods go through Open,
 * which holds game time and sets the seconds left; OnFrame counts them down, and Close releases
 * time, hides the overlay and posts the result of a rewarded video. A filled done_ is what marks
 * the showing as rewarded, so it must be set before Open. showing_ pairs each Hold with one
 * Release.
 */
#include "services/desktop_advertising.h"

#include <algorithm>
#include <cmath>

#include "common/ui_palette.h"
#include "platform/world.h"
#include "services/overlay_widgets.h"
#include "services/service_host.h"
#include "services/localized_text.h"

namespace qv {

void DesktopAdvertising::OnCreate() {
    Advertising::OnCreate();
    GameObject& overlay = MakeOverlay(gameObject(), "AdvertisementOverlay", Color{0.05f, 0.05f, 0.1f, 0.96f}, [this] { Close(); });
    GameObject& banner = AddPanel(overlay, "Banner", {0.5f, 0.6f}, {900, 600}, palette::kPurple);
    title_ = AddLabel(banner, "Title", "", {0.5f, 0.7f}, {860, 140}, 64);
    Localize(AddLabel(banner, "Notice", "Test advertisement - nothing is sold", {0.5f, 0.45f}, {860, 90}, 40), "TestAdID");
    countdown_ = AddLabel(banner, "Countdown", "", {0.5f, 0.22f}, {860, 90}, 48);
    Localize(AddButton(overlay, "Close", "Close", {0.5f, 0.2f}, {420, 150}, palette::kGreen, [this] { Close(); }), "CloseID");
    overlay_ = overlay;
}

void DesktopAdvertising::OnFrame() {
    if (!showing_) return;
    // Unscaled time, because Open holds game time. The clamp makes the end exactly 0: with 0.01 s
    // left, a 0.016 s frame gives 0, not a negative number.
    remaining_ = std::max(0.0f, remaining_ - world().time().unscaledDeltaTime());
    Text* text = countdown_.get();
    if (!text) return;
    // Only a rewarded video speaks of a reward; an interstitial just runs out.
    const bool rewarded = static_cast<bool>(done_);
    if (remaining_ > 0) {
        std::string line = rewarded ? WordText(world(), "RewardInID", "Reward in {seconds} s")
                                    : WordText(world(), "EndsInID", "Ends in {seconds} s");
        const size_t at = line.find("{seconds}");
        // 9 is the length of "{seconds}". Rounding up shows 4.2 s as 5, so the line never reads 0
        // while time is left. A translation without the placeholder is shown as it is.
        if (at != std::string::npos) line.replace(at, 9, std::to_string(static_cast<int>(std::ceil(remaining_))));
        text->text = line;
    } else {
        text->text = rewarded ? WordText(world(), "WatchedToEndID", "Watched to the end") : "";
    }
}

void DesktopAdvertising::OnDestroy() {
    // Balances the Hold made in Open when the object goes away before Close could do it.
    if (showing_) world().time().Release();
    showing_ = false;
}

void DesktopAdvertising::Open(float seconds, const std::string& title) {
    showing_ = true;
    world().time().Hold();
    remaining_ = seconds;
    if (Text* text = title_.get()) text->text = title;
    if (overlay_) overlay_->SetActive(true);
}

void DesktopAdvertising::ShowInterstitial() {
    if (showing_) return;
    // With no callback, OnFrame leaves out the reward texts and Close reports nothing.
    done_ = nullptr;
    Open(interstitialSeconds, WordText(world(), "AdvertID", "Advertisement"));
}

void DesktopAdvertising::ShowRewardedVideo(RewardedVideoDone done, const std::string&) {
    if (showing_) {
        // One video at a time: the second request is not shown.
        if (done) DeliverServiceResult(world(), [done = std::move(done)] { done(false, kAdvertiser); });
        return;
    }
    done_ = std::move(done);
    Open(rewardedSeconds, WordText(world(), "RewardedVideoID", "Rewarded video"));
}

void DesktopAdvertising::Close() {
    if (!showing_) return;
    showing_ = false;
    world().time().Release();
    if (overlay_) overlay_->SetActive(false);
    if (!done_) return;
    // Closing a 5 s video after 3 s leaves 2, so it counts as not completed.
    const bool completed = remaining_ <= 0;
    DeliverServiceResult(world(), [done = std::move(done_), completed] { done(completed, kAdvertiser); });
    // A moved-from std::function has an unspecified state, so it is emptied explicitly; the next
    // OnFrame or Close tests it.
    done_ = nullptr;
}

}  // namespace qv
