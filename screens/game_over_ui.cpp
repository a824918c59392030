/*
 * Decides how a lost run ends. TurnOn opens either the revive offer or the game-over panel; the
 * offer ends when its countdown runs out, when a stored revive is spent or when a rewarded video
 * answers. The last two meet in CompleteMethod, which sends the runner on or shows the game-over
 * panel. Two flags keep this in order: videoOpen_ holds the countdown during a video, and
 * gameOverShown_ makes the banking happen once and refuses a revive after it.
 */
#include "screens/game_over_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "common/play_score.h"
#include "runner/player_movement.h"
#include "screens/basic_gameplay_ui.h"
#include "screens/screen_share.h"
#include "services/advertising.h"
#include "services/rate_prompt.h"

namespace qv {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

constexpr int kLivesAfterRevive = 1;
constexpr int kLivesOfNewRun = 3;

}  // namespace

void GameOverUI::OnCreate() {
    InstancesOf(world()).Set<GameOverUI>(this);
    firstDeath = true;
}

void GameOverUI::OnFrame() {
    // Opening the revive store hides the offer, so the countdown stands still there too.
    if (!revivePanel || !revivePanel->activeSelf()) return;
    // The offer waits while its video plays: the player is watching for the revive.
    if (videoOpen_) return;
    countdown -= world().time().deltaTime();
    // Rounded to the nearest second: 9.6 shows [10], and 0.4 shows [0] while the offer is still
    // open. The clamp keeps the last step from showing a negative number.
    if (Text* text = countdownText.get())
        text->text = "[" + std::to_string(std::lround(std::max(0.0f, countdown))) + "]";
    if (countdown <= 0) ShowGameOverPanel();
}

void GameOverUI::TurnOn() {
    SetShown(gameOverPanel, false);
    SetShown(revivePanel, false);
    if (firstDeath)
        ShowReviveOffer();
    else
        ShowGameOverPanel();
}

void GameOverUI::ShowReviveOffer() {
    const UIManager* wallet = UIManager::UIInstance(world()).get();
    if (Text* text = amountOfRevives.get()) text->text = std::to_string(wallet ? wallet->intrevives : 0) + "x";
    countdown = kOfferSeconds;
    // Fills the text until the next OnFrame rewrites it, so it must agree with kOfferSeconds.
    if (Text* text = countdownText.get()) text->text = "[10]";
    SetShown(gameOverPanel, false);
    SetShown(revivePanel, true);
    SetShown(reviveStore, false);
}

void GameOverUI::ShowGameOverPanel() {
    SetShown(revivePanel, false);
    SetShown(gameOverPanel, true);
    SetShown(reviveStore, false);
    // Reached once per run in the usual flows; a late answer must not bank or enter twice.
    if (gameOverShown_) return;
    // Set before the banking, so a call arriving during the steps below stops at the test above.
    gameOverShown_ = true;

    PlayScore* score = PlayScore::instance(world()).get();
    const float runScore = score ? score->score : 0.0f;
    const int runCoins = score ? score->coinsCollected : 0;
    if (UIManager* wallet = UIManager::UIInstance(world()).get())
        rewards_.BankCoins(*wallet, runCoins);
    else
        world().log().Error("No wallet in the run scene: the run's coins were not banked");
    // One whole number serves the panel, the entered score and the log, so they agree.
    const std::int32_t shown = RunRewards::ShownScore(runScore);
    if (Text* text = scoreText.get()) text->text = std::to_string(shown);
    if (Text* text = coinsText.get()) text->text = std::to_string(runCoins);
    if (score) score->SubmitScore();
    RunRewards::EnterScore(world(), static_cast<float>(shown));
    world().log().Line("Game over: score " + std::to_string(shown) + ", " + std::to_string(runCoins) + " Bytes");
}

void GameOverUI::OpenRevivesStore() {
    SetShown(gameOverPanel, false);
    SetShown(revivePanel, false);
    SetShown(reviveStore, true);
}

void GameOverUI::RevivePlayer() {
    UIManager* wallet = UIManager::UIInstance(world()).get();
    // A missing wallet counts as an empty one. With 2 revives stored, one is taken and the run
    // goes on; with 0 the store opens and nothing is spent.
    if (!wallet || wallet->intrevives <= 0) {
        OpenRevivesStore();
        return;
    }
    wallet->ModifyRevives(-1);
    CompleteMethod(true, "NoAdvertisement");
}

void GameOverUI::RevivePlayerWithAd() {
    Advertising* ads = Advertising::instance(world()).get();
    if (!ads || !ads->IsRewardedVideoAvailable() || videoOpen_) return;
    // Raised before the request: CompleteMethod lowers it, and an answer given within the call
    // would otherwise leave it raised.
    videoOpen_ = true;
    // The answer may come later, so the callback holds a reference and tests it instead of keeping
    // a bare pointer.
    Ref<GameOverUI> self(this);
    ads->ShowRewardedVideo([self](bool completed, const std::string& advertiser) {
        if (GameOverUI* ui = self.get()) ui->CompleteMethod(completed, advertiser);
    });
}

void GameOverUI::CompleteMethod(bool completed, const std::string& advertiser) {
    // Lowered on each path, or the countdown would stay held and further videos would be refused.
    videoOpen_ = false;
    world().log().Line("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
    if (!completed) {
        ShowGameOverPanel();
        return;
    }
    if (gameOverShown_) {
        // The run was banked and scored already; reviving now would score it twice.
        world().log().Warning("A revive arrived after the game-over panel; the run stays over");
        return;
    }
    SetShown(gameOverPanel, false);
    SetShown(revivePanel, false);
    SetShown(reviveStore, false);
    firstDeath = false;
    // The run goes on: the lost message must not stand over the countdown.
    if (BasicGameplayUI* hud = BasicGameplayUI::instance(world()).get())
        if (hud->loseText) hud->loseText->SetActive(false);
    world().store().SetInt(key::kLives, kLivesAfterRevive);
    if (PlayerMovement* runner = PlayerMovement::instance(world()).get())
        runner->RevivePlayer();
    else
        world().log().Error("No runner to revive");
}

void GameOverUI::LoadScene(int scenenumber) {
    if (Advertising* ads = Advertising::instance(world()).get()) ads->ShowInterstitial();
    if (scenenumber == 1) {
        // A run entered at time scale 0 would stand still, so a stopped clock is set going first;
        // other scales are kept.
        if (world().time().timeScale() == 0) world().time().SetTimeScale(1);
        world().store().SetInt(key::kLives, kLivesOfNewRun);
    }
    world().LoadScene(scenenumber);
}

void GameOverUI::OnRateButtonClicked() {
    if (RatePrompt* prompt = RatePrompt::instance(world()).get()) prompt->ShowNow();
}

void GameOverUI::OnShareButtonClicked() { StartRoutine(TakeScreenShotAndShare(world(), storePage)); }

}  // namespace qv
