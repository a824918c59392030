#include "screens/pause_control.h"

#include "platform/world.h"
#include "screens/loss_replay_ui.h"
#include "screens/pause_and_scenes.h"

namespace qv {

void PauseControl::OnFrame() {
    PauseAndScenes* manager = pauseScreens ? pauseScreens.get() : PauseAndScenes::instance(world()).get();
    if (!manager) return;
    const Input& input = world().input();
    // Over the game-over panel, Escape closes the loss replay and does not pause.
    LossReplayUI* replay = LossReplayUI::instance(world()).get();
    if (replay && replay->isOpen()) {
        if (input.GetKeyDown(kPauseKey)) replay->Close();
        return;
    }
    if (input.GetKeyDown(kPauseKey))
        manager->PauseGame(!manager->paused());
    else if (input.GetKeyDown(kFocusLostKey) && !manager->paused())
        manager->PauseGame(true);
}

}  // namespace qv
