/*
 * Pauses the run, flips the settings canvas and changes between the menu and run scenes. PauseGame
 * moves the canvas, the time scale and the runner's flag together, so they agree. LoadLevel only
 * raises loadScene, and OnFrame turns that flag into a visible loading canvas. Each scene change
 * sets the time scale back to 1, because a run may be left while it is paused at 0.
 */
#include "screens/pause_and_scenes.h"

#include <string>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "screens/menu_audio.h"
#include "screens/menu_screens.h"

namespace qv {

namespace {

// A toggle that is on means the sound is off: the saved level is below this.
constexpr int kMutedBelowDecibels = -20;

constexpr int kHomeSceneIndex = 0;
constexpr int kRunSceneIndex = 1;

// The test is strict: a saved level of -30 turns the toggle on, while -20 leaves it off. The
// toggle is set without notifying, since this only mirrors the saved level and is not a player's
// change.
void SetToggleFromLevel(GameObject* object, World& world, std::string_view levelKey) {
    if (!object) return;
    if (Toggle* toggle = object->GetComponentInChildren<Toggle>(true))
        toggle->SetIsOnWithoutNotify(world.store().GetInt(levelKey) < kMutedBelowDecibels);
}

bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

}  // namespace

void PauseAndScenes::OnCreate() { InstancesOf(world()).Set<PauseAndScenes>(this); }

void PauseAndScenes::OnFrame() {
    // Comparing first means the canvas is switched only when the flag has changed.
    if (cnvLoading && cnvLoading->activeSelf() != loadScene) cnvLoading->SetActive(loadScene);
    // After the loading step, so the camera goes off in the very frame the loading canvas shows.
    if (MenuScreens* menu = MenuScreens::instance(world()).get())
        menu->UpdateCharacterCamera(Shown(cnvSettings) || Shown(cnvLoading));
}

void PauseAndScenes::PauseGame(bool paused) {
    if (cnvPause) cnvPause->SetActive(paused);
    PlayButtonSound(world());
    world().time().SetTimeScale(paused ? 0.0f : 1.0f);
    if (PlayerMovement* runner = PlayerMovement::instance(world()).get()) runner->gamePaused = paused;
    // The toggles are looked up by name under the pause canvas, and only in the home scene.
    if (cnvPause && world().activeScene().buildIndex() == kHomeSceneIndex) {
        SetToggleFromLevel(cnvPause->Find("MusicCenter"), world(), key::kMusicVolume);
        SetToggleFromLevel(cnvPause->Find("SfxCenter"), world(), key::kSfxVolume);
    }
}

void PauseAndScenes::MenuSettings() {
    PlayButtonSound(world());
    if (!cnvSettings) return;
    // The toggles below are set on closing as well as on opening.
    cnvSettings->SetActive(!cnvSettings->activeInHierarchy());
    const std::string menu = "Canvas_Center/SettingsBackgroundImage/PauseMenu/";
    SetToggleFromLevel(cnvSettings->Find(menu + "MusicCenter/MusicButton"), world(), key::kMusicVolume);
    SetToggleFromLevel(cnvSettings->Find(menu + "SfxCenter/SfxButton"), world(), key::kSfxVolume);
}

void PauseAndScenes::LoadLevel() {
    world().time().SetTimeScale(1);
    loadScene = true;
}

void PauseAndScenes::OnSceneLoad() {
    world().LoadScene(kRunSceneIndex);
    world().time().SetTimeScale(1);
}

void PauseAndScenes::QuitToMenu() {
    world().time().SetTimeScale(1);
    world().LoadScene(kHomeSceneIndex);
}

}  // namespace qv
