#pragma once
// Desktop stand-in for the advertising service: an "advertisement" that fills the window with a
// countdown and a close button. Closing a rewarded video before the countdown ends reports it
// as not completed. Counts real (unscaled) time, and holds game time while it shows (as the
// pause does), so nothing of the game runs unseen behind it.

#include <string>

#include "services/advertising.h"

namespace qv {

class Text;

class DesktopAdvertising : public Advertising {
public:
    static constexpr const char* kAdvertiser = "DesktopTestAds";
    // Seconds a rewarded video and an interstitial run before they count as watched.
    float rewardedSeconds = 5;
    float interstitialSeconds = 2;

    void OnCreate() override;
    void OnFrame() override;
    // A stand-in destroyed while it shows lets game time go on.
    void OnDestroy() override;

    void Initialize() override {}
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() const override { return !showing_; }
    void ShowRewardedVideo(RewardedVideoDone done, const std::string& network = "") override;
    std::vector<std::string> SupportedNetworks() const override { return {kAdvertiser}; }

    // The close button's action; public so tests can press it without a pointer.
    void Close();
    bool showing() const { return showing_; }
    // The one showing has run its time: closing it now counts a rewarded video as completed.
    bool watched() const { return showing_ && remaining_ <= 0; }

private:
    void Open(float seconds, const std::string& title);

    Ref<GameObject> overlay_;
    Ref<Text> title_;
    Ref<Text> countdown_;
    RewardedVideoDone done_;
    float remaining_ = 0;
    bool showing_ = false;
};

}  // namespace qv
