#include "screens/pause_control.h"

#include "platform/world.h"
#include "progress/ui_manager.h"

namespace qv {

void PauseControl::OnFrame() {
    UIManager* manager = uiManager ? uiManager.get() : UIManager::UIInstance.get();
    if (!manager) return;
    const Input& input = world().input();
    if (input.GetKeyDown(kPauseKey))
        manager->PauseGame(!manager->paused());
    else if (input.GetKeyDown(kFocusLostKey) && !manager->paused())
        manager->PauseGame(true);
}

}  // namespace qv
