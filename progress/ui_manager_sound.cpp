#include "audio/audio_manager.h"
#include "platform/required.h"
#include "progress/ui_manager.h"

namespace qv {

void UIManager::ToggleMusic(bool isOff) {
    SetMusicSwitch(world(), Required(*this, AudioManager::audioManagerInstance(world()), "AudioManager"), isOff);
    SaveUI();
}

void UIManager::ToggleSfx(bool isOff) {
    SetSfxSwitch(world(), Required(*this, AudioManager::audioManagerInstance(world()), "AudioManager"), isOff);
    if (Text* state = sfxStateText.get()) state->text = isOff ? "Off" : "On";
    SaveUI();
}

}  // namespace qv
