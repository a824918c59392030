#include "audio/audio_manager.h"
#include "platform/required.h"
#include "progress/ui_manager.h"
#include "services/localized_text.h"

namespace qv {

void UIManager::ToggleMusic(bool isOff) {
    SetMusicSwitch(world(), Required(*this, AudioManager::audioManagerInstance(world()), "AudioManager"), isOff);
    SaveUI();
}

void UIManager::ToggleSfx(bool isOff) {
    SetSfxSwitch(world(), Required(*this, AudioManager::audioManagerInstance(world()), "AudioManager"), isOff);
    if (Text* state = sfxStateText.get()) {
        // A label bound to the table keeps the new state's word across a change of language.
        if (auto* word = state->GetComponent<LocalizedText>()) word->wordId = isOff ? "OffID" : "OnID";
        state->text = WordText(world(), isOff ? "OffID" : "OnID", isOff ? "Off" : "On");
    }
    SaveUI();
}

}  // namespace qv
