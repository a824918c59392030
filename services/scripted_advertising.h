#pragma once
// Advertising that answers as a script says, for headless runs and tests: every rewarded video
// is watched to the end (Complete), closed early (Skip), or there is none to show (None).

#include "services/advertising.h"

namespace qv {

enum class AdScript { Complete, Skip, None };

class ScriptedAdvertising : public Advertising {
public:
    static constexpr const char* kAdvertiser = "ScriptedAds";

    AdScript script = AdScript::Complete;
    // What the game asked for, for tests and the report.
    int initializeRequests = 0;
    int interstitialsShown = 0;
    int rewardedVideosShown = 0;

    void Initialize() override { ++initializeRequests; }
    void ShowInterstitial() override { ++interstitialsShown; }
    bool IsRewardedVideoAvailable() const override { return script != AdScript::None; }
    // With no video to show, done still runs, reporting not completed.
    void ShowRewardedVideo(RewardedVideoDone done, const std::string& network = "") override;
    std::vector<std::string> SupportedNetworks() const override { return {kAdvertiser}; }
};

}  // namespace qv
