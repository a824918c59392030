// UIManager: the pause canvas, the settings canvas and the scene changes of the run and the menu.
// They pause the runner, so they live here above it rather than with the wallet in progress/.

#include <string>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "runner/player_movement.h"
#include "screens/menu_audio.h"

namespace qv {

namespace {

// A toggle that is on means the sound is off: the saved level is below this.
constexpr int kMutedBelowDecibels = -20;

constexpr int kHomeSceneIndex = 0;
constexpr int kRunSceneIndex = 1;

void SetToggleFromLevel(GameObject* object, World& world, std::string_view levelKey) {
    if (!object) return;
    if (Toggle* toggle = object->GetComponentInChildren<Toggle>(true))
        toggle->SetIsOnWithoutNotify(world.store().GetInt(levelKey) < kMutedBelowDecibels);
}

}  // namespace

void UIManager::OnFrame() {
    if (cnvLoading && cnvLoading->activeSelf() != loadScene) cnvLoading->SetActive(loadScene);
    UpdateCharacterCamera();
}

void UIManager::PauseGame(bool paused) {
    if (cnvPause) cnvPause->SetActive(paused);
    PlayButtonSound(world());
    world().time().SetTimeScale(paused ? 0.0f : 1.0f);
    if (PlayerMovement* runner = PlayerMovement::instance(world()).get()) runner->gamePaused = paused;
    if (cnvPause && world().activeScene().buildIndex() == kHomeSceneIndex) {
        SetToggleFromLevel(cnvPause->Find("MusicCenter"), world(), key::kMusicVolume);
        SetToggleFromLevel(cnvPause->Find("SfxCenter"), world(), key::kSfxVolume);
    }
}

void UIManager::MenuSettings() {
    if (!cnvSettings) return;
    cnvSettings->SetActive(!cnvSettings->activeInHierarchy());
    const std::string menu = "Canvas_Center/SettingsBackgroundImage/PauseMenu/";
    SetToggleFromLevel(cnvSettings->Find(menu + "MusicCenter/MusicButton"), world(), key::kMusicVolume);
    SetToggleFromLevel(cnvSettings->Find(menu + "SfxCenter/SfxButton"), world(), key::kSfxVolume);
}

void UIManager::LoadLevel() {
    world().time().SetTimeScale(1);
    loadScene = true;
}

void UIManager::OnSceneLoad() {
    world().LoadScene(kRunSceneIndex);
    world().time().SetTimeScale(1);
}

void UIManager::QuitToMenu() {
    world().time().SetTimeScale(1);
    world().LoadScene(kHomeSceneIndex);
}

}  // namespace qv
