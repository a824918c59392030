#include "services/desktop_advertising.h"

#include <algorithm>
#include <cmath>

#include "common/ui_palette.h"
#include "platform/world.h"
#include "services/overlay_widgets.h"
#include "services/service_host.h"

namespace qv {

void DesktopAdvertising::OnCreate() {
    Advertising::OnCreate();
    GameObject& overlay = MakeOverlay(gameObject(), "AdvertisementOverlay", Color{0.05f, 0.05f, 0.1f, 0.96f});
    GameObject& banner = AddPanel(overlay, "Banner", {0.5f, 0.6f}, {900, 600}, palette::kPurple);
    title_ = AddLabel(banner, "Title", "", {0.5f, 0.7f}, {860, 140}, 64);
    AddLabel(banner, "Notice", "Test advertisement - nothing is sold", {0.5f, 0.45f}, {860, 90}, 40);
    countdown_ = AddLabel(banner, "Countdown", "", {0.5f, 0.22f}, {860, 90}, 48);
    AddButton(overlay, "Close", "Close", {0.5f, 0.2f}, {420, 150}, palette::kGreen, [this] { Close(); });
    overlay_ = overlay;
}

void DesktopAdvertising::OnFrame() {
    if (!showing_) return;
    remaining_ = std::max(0.0f, remaining_ - world().time().unscaledDeltaTime());
    if (Text* text = countdown_.get())
        text->text = remaining_ > 0 ? "Reward in " + std::to_string(static_cast<int>(std::ceil(remaining_))) + " s"
                                    : "Watched to the end - close to continue";
}

void DesktopAdvertising::Open(float seconds, const std::string& title) {
    showing_ = true;
    remaining_ = seconds;
    if (Text* text = title_.get()) text->text = title;
    if (overlay_) overlay_->SetActive(true);
}

void DesktopAdvertising::ShowInterstitial() {
    if (showing_) return;
    done_ = nullptr;
    Open(interstitialSeconds, "Advertisement");
}

void DesktopAdvertising::ShowRewardedVideo(RewardedVideoDone done, const std::string&) {
    if (showing_) {
        // One video at a time: the second request is not shown.
        if (done) DeliverServiceResult(world(), [done = std::move(done)] { done(false, kAdvertiser); });
        return;
    }
    done_ = std::move(done);
    Open(rewardedSeconds, "Rewarded video");
}

void DesktopAdvertising::Close() {
    if (!showing_) return;
    showing_ = false;
    if (overlay_) overlay_->SetActive(false);
    if (!done_) return;
    const bool completed = remaining_ <= 0;
    DeliverServiceResult(world(), [done = std::move(done_), completed] { done(completed, kAdvertiser); });
    done_ = nullptr;
}

}  // namespace qv
