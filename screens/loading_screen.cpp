/*
 * Holds two loaders: one starts loading the run scene on each activation and holds it back until a
 * tap, the other waits a second and loads the home scene. The first polls once per frame, and
 * TriggerStart only sets the flag that this poll reads.
 */
#include "screens/loading_screen.h"

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

namespace {
// The platform's loads hold here until activation is allowed: loaded and waiting.
constexpr float kReadyProgress = 0.9f;
constexpr int kRunScene = 1;
}  // namespace

void LoadingScreen::OnEnable() {
    // A tap left from an earlier activation would otherwise enter the run unasked.
    begin = false;
    if (storyAnim) {
        // Off and on again: the story starts from its beginning.
        storyAnim->SetActive(false);
        storyAnim->SetActive(true);
    }
    StartRoutine(LoadNewScene(kRunScene));
}

Routine LoadingScreen::LoadNewScene(int level) {
    world().store().SetInt(key::kLives, lives);
    load_ = world().LoadSceneAsync(level);
    // Cleared before the loop, so the load waits at kReadyProgress until the loop sees a tap and
    // allows activation.
    load_->allowSceneActivation = false;
    while (!load_->isDone()) {
        if (load_->progress() >= kReadyProgress) {
            if (LoadText) LoadText->text = WordText(world(), "TapToStartID", "Tap to Start");
            if (loadSpin) loadSpin->SetActive(false);
            if (begin) load_->allowSceneActivation = true;
        } else {
            if (LoadText) LoadText->text = WordText(world(), "LoadingID", "Loading");
            if (loadSpin) loadSpin->SetActive(true);
        }
        // Gives the frame back between polls; without it the loop would block the game.
        co_await NextFrame{};
    }
}

void LoadingScreen::TriggerStart() {
    world().log().Line("tapped start button");
    begin = true;
}

void LoadingScreenScript::OnStart() { StartRoutine(LoadHome()); }

Routine LoadingScreenScript::LoadHome() {
    co_await WaitSeconds{1};
    world().LoadScene("Home");
}

void LoadingScreenScript::OnFrame() {
    if (loadingBar) loadingBar->SetValue(static_cast<float>(world().time().time()));
}

}  // namespace qv
