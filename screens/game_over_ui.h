#pragma once
// The end of a run: the revive offer (one per run, by a stored revive or a rewarded video, with
// a ten-second countdown), the revive store opened from it when no revive is stored, and the
// game-over panel that banks the run's coins, shows the score and coins and offers play again,
// home, rate and share.

#include <string>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"
#include "progress/run_rewards.h"

namespace qv {

class GameOverUI : public Behaviour {
public:
    static const Ref<GameOverUI>& instance(const World& world) { return InstancesOf(world).Get<GameOverUI>(); }
    static constexpr float kOfferSeconds = 10;

    Ref<GameObject> gameOverPanel;
    Ref<GameObject> revivePanel;
    Ref<GameObject> reviveStore;
    // True until a revive has been granted in this run.
    bool firstDeath = true;
    Ref<Text> countdownText;
    Ref<Text> amountOfRevives;
    Ref<Text> scoreText;
    Ref<Text> coinsText;
    // The game's store page, named in the second share text.
    std::string storePage;

    // Creation: registers the instance; firstDeath true.
    void OnCreate() override;
    // Per frame while the revive offer is itself active: counts down, shows "[n]", and at 0
    // shows the game-over panel. Held while a rewarded video is open.
    void OnFrame() override;

    // From Lose: the revive offer on the first loss of a run, the game-over panel after a revive.
    void TurnOn();
    // Hides the offer and the store, shows the game-over panel; banks the coins, shows the score
    // and enters it, once per run.
    void ShowGameOverPanel();
    // Shows only the revive store.
    void OpenRevivesStore();
    // The offer's buttons: use a stored revive (or open the store without one); watch a video.
    void RevivePlayer();
    void RevivePlayerWithAd();
    // The game-over panel's scene buttons (0 menu, 1 run scene), with an interstitial.
    void LoadScene(int scenenumber);
    void OnRateButtonClicked();
    // Saves the finished frame at its end and shares it (see screen_share.h).
    void OnShareButtonClicked();

    // Seconds left on the revive offer.
    float countdownLeft() const { return countdown; }
    // Whether the game-over steps (bank, score, top scores) have run in this run.
    bool gameOverShown() const { return gameOverShown_; }
    // A rewarded video asked for from the offer has not answered yet.
    bool videoOpen() const { return videoOpen_; }

private:
    void ShowReviveOffer();
    void CompleteMethod(bool completed, const std::string& advertiser);

    float countdown = 0;
    RunRewards rewards_;
    bool gameOverShown_ = false;
    bool videoOpen_ = false;
};

}  // namespace qv
