#pragma once
// The menu manager's pause canvas, settings canvas and scene changes of the run and the menu.
// They pause the runner, so they sit here above it. One per scene, beside the wallet
// (UIManager) on the managers' object.

#include "platform/object.h"
#include "platform/instances.h"
#include "platform/ref.h"

namespace qv {

class PauseAndScenes : public Behaviour {
public:
    static const Ref<PauseAndScenes>& instance(const World& world) { return InstancesOf(world).Get<PauseAndScenes>(); }

    Ref<GameObject> cnvPause;
    Ref<GameObject> cnvSettings;
    Ref<GameObject> cnvLoading;
    // A load of the run scene was asked for; the loading canvas shows while it is set.
    bool loadScene = false;

    // Creation: registers the instance.
    void OnCreate() override;
    // Per frame: the loading canvas is active exactly while loadScene is set; then the menu
    // screens' character camera follows the canvases shown.
    void OnFrame() override;
    // Shows or hides the pause canvas; time scale 0 while paused, 1 after; the runner's
    // gamePaused follows.
    void PauseGame(bool paused);
    // Flips the settings canvas and sets its music and effects toggles from the saved levels.
    void MenuSettings();
    // Time scale 1; shows the loading canvas from the next frame, which loads the run scene.
    void LoadLevel();
    // Loads the run scene at once; time scale 1.
    void OnSceneLoad();
    // Time scale 1; loads the menu scene.
    void QuitToMenu();
    // Whether the run is paused by PauseGame.
    bool paused() const { return cnvPause && cnvPause->activeSelf(); }
};

}  // namespace qv
