/*
 * Turns Escape and a lost focus into pausing and resuming. OnFrame offers Escape to a service
 * overlay, then to the loss replay, and last to the pause canvas. Resume closes the canvas and
 * starts CountBackIn, which takes a hold on game time. EndCount gives the hold back, and resuming_
 * is true for as long as it is held.
 */
#include "screens/pause_control.h"

#include "common/run_hud.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "screens/loss_replay_ui.h"
#include "screens/pause_and_scenes.h"
#include "services/overlay_widgets.h"

namespace qv {

PauseAndScenes* PauseControl::manager() const {
    return pauseScreens ? pauseScreens.get() : PauseAndScenes::instance(world()).get();
}

void PauseControl::OnFrame() {
    PauseAndScenes* ui = manager();
    if (!ui) return;
    const Input& input = world().input();
    // A service's overlay above the run takes Escape first.
    if (input.GetKeyDown(kPauseKey) && CloseOpenOverlay(world())) return;
    // Over the game-over panel, Escape closes the loss replay and does not pause.
    LossReplayUI* replay = LossReplayUI::instance(world()).get();
    if (replay && replay->isOpen()) {
        if (input.GetKeyDown(kPauseKey)) replay->Close();
        // An open replay ends the frame here for every key, so a lost focus does not pause either.
        return;
    }
    if (input.GetKeyDown(kPauseKey)) {
        if (ui->paused()) Resume();
        else ui->PauseGame(true);
    } else if (input.GetKeyDown(kFocusLostKey) && !ui->paused()) {
        // A lost focus can only pause, never resume.
        ui->PauseGame(true);
    }
}

void PauseControl::OnDisable() { EndCount(); }

void PauseControl::Resume() {
    PauseAndScenes* ui = manager();
    if (!ui || !ui->paused()) return;
    ui->PauseGame(false);
    PlayerMovement* runner = PlayerMovement::instance(world()).get();
    // A count that is still running is not started again, so each Hold keeps its one Release.
    if (!runner || !runner->move || resuming_) return;
    StartRoutine(CountBackIn());
}

Routine PauseControl::CountBackIn() {
    resuming_ = true;
    world().time().Hold();
    // PauseGame(false) has just cleared this flag, so it is set again to keep the runner still
    // during the count.
    if (PlayerMovement* runner = PlayerMovement::instance(world()).get()) runner->gamePaused = true;
    RunHud* hud = RunHud::instance(world()).get();
    Ref<GameObject> countdown = hud ? hud->countDownText : Ref<GameObject>();
    Ref<Text> text = countdown ? countdown->GetComponent<Text>() : nullptr;
    if (countdown) countdown->SetActive(true);
    for (const char* number : {"3", "2", "1"}) {
        if (text) text->text = number;
        // Measured in unscaled time, because game time is held during the count.
        const double until = world().time().unscaledTime() + kResumeStepSeconds;
        // Paused again during the count: the pause canvas takes over and the count ends.
        co_await WaitUntil{[this, until] {
            const PauseAndScenes* ui = manager();
            // The small margin accepts a clock that lands a rounding error short of the mark,
            // which would otherwise cost another frame.
            return world().time().unscaledTime() >= until - 1e-9 || (ui && ui->paused());
        }};
        const PauseAndScenes* ui = manager();
        if (ui && ui->paused()) break;
    }
    if (countdown) countdown->SetActive(false);
    const PauseAndScenes* ui = manager();
    // After a new pause the flag belongs to the pause canvas; clearing it here would free the
    // runner behind it.
    if (!(ui && ui->paused()))
        if (PlayerMovement* runner = PlayerMovement::instance(world()).get()) runner->gamePaused = false;
    EndCount();
}

// Both the routine's end and OnDisable call this; resuming_ lets only the first of them release
// the hold.
void PauseControl::EndCount() {
    if (!resuming_) return;
    resuming_ = false;
    world().time().Release();
}

}  // namespace qv
