/*
 * Connects the settings panel's sound toggles and language arrows to the objects that carry out
 * each change. The toggles are first set from the stored levels and only then given listeners,
 * which pass later changes on to the UIManager. The arrows step the LocalizationManager that is
 * added to the panel here. The listeners hold Refs and test them at every call, so a press does
 * nothing to a target that is gone.
 */
#include "content/home/home_settings_audio.h"

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "screens/localization_manager.h"
#include "services/localized_text.h"

namespace qv {

namespace {
// A saved level below this is a silenced group; the toggle that is on means silenced.
constexpr int kMutedBelowDecibels = -20;
}  // namespace

void BindSoundToggles(UIManager& ui, Toggle& music, Text& musicState, Toggle& effects) {
    const Store& store = ui.world().store();
    // The test is strict: a saved level of -20 still counts as on, and -21 is the first silenced
    // one.
    const bool musicOff = store.GetInt(key::kMusicVolume) < kMutedBelowDecibels;
    const bool effectsOff = store.GetInt(key::kSfxVolume) < kMutedBelowDecibels;
    music.SetIsOnWithoutNotify(musicOff);
    effects.SetIsOnWithoutNotify(effectsOff);
    // The state texts are words of the table, so they also follow a change of language.
    Localize(musicState, musicOff ? "OffID" : "OnID");
    if (ui.sfxStateText) Localize(*ui.sfxStateText, effectsOff ? "OffID" : "OnID");
    music.AddListener([u = Ref<UIManager>(ui), state = Ref<Text>(musicState)](bool isOff) {
        if (UIManager* target = u.get()) target->ToggleMusic(isOff);
        if (!state) return;
        // The word id changes together with the text; otherwise the next language refresh would
        // bring back the word chosen at binding.
        if (auto* word = state->GetComponent<LocalizedText>()) word->wordId = isOff ? "OffID" : "OnID";
        state->text = WordText(state->world(), isOff ? "OffID" : "OnID", isOff ? "Off" : "On");
    });
    effects.AddListener([u = Ref<UIManager>(ui)](bool isOff) {
        if (UIManager* target = u.get()) target->ToggleSfx(isOff);
    });
}

LocalizationManager& BindLanguage(GameObject& settings, Button& previous, Button& next) {
    auto& labels = settings.AddComponent<LocalizationManager>();
    const Ref<LocalizationManager> manager(labels);
    previous.AddListener([manager] {
        if (manager) manager->PrevLanguage();
    });
    next.AddListener([manager] {
        if (manager) manager->NextLanguage();
    });
    return labels;
}

}  // namespace qv
