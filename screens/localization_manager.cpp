/*
 * Steps the text table's language from the menu arrows and rewrites the menu's labels from it.
 * Both arrows go through Step, which plays the click, moves the table, saves the language and only
 * then refreshes, so the labels are read in the new language. A missing sound library costs just
 * the click, while a missing table ends the step.
 */
#include "screens/localization_manager.h"

#include <string_view>

#include "audio/audio_manager.h"
#include "audio/sound_names.h"
#include "platform/required.h"
#include "services/text_table.h"

namespace qv {

namespace {

// A label that is not set is skipped, so the others are still written.
void SetLabel(const Ref<Text>& label, const TextTable& table, std::string_view wordId) {
    if (Text* text = label.get()) text->text = table.GetText(wordId);
}

}  // namespace

void LocalizationManager::OnStart() { Refresh(); }

void LocalizationManager::NextLanguage() { Step(true); }
void LocalizationManager::PrevLanguage() { Step(false); }

void LocalizationManager::Step(bool forward) {
    if (AudioManager* library = Required(*this, AudioManager::audioManagerInstance(world()), "AudioManager"))
        library->Play(sound::kButtonSound);
    TextTable* table = Required(*this, TextTable::instance(world()), "TextTable");
    if (!table) return;
    if (forward) table->NextLanguage();
    else table->PrevLanguage();
    // Stepping alone does not save; setting the language the table now has does.
    table->SetLanguage(table->currentLanguage());
    Refresh();
}

void LocalizationManager::SaveLanguage() {
    if (TextTable* table = Required(*this, TextTable::instance(world()), "TextTable")) table->SetLanguage(table->currentLanguage());
}

void LocalizationManager::Refresh() {
    const TextTable* table = Required(*this, TextTable::instance(world()), "TextTable");
    // Without a table the labels keep their old words.
    if (!table) return;
    // A language is named as its speakers name it: "Deutsch", not "German".
    if (Text* text = languageText.get()) text->text = table->currentLanguageNativeName();
    SetLabel(charactersText, *table, "CharactersID");
    SetLabel(musicText, *table, "MusicID");
    SetLabel(playText, *table, "PlayID");
    SetLabel(languageTitleText, *table, "LanguageID");
    SetLabel(soundText, *table, "SoundID");
    SetLabel(supportText, *table, "SupportID");
    SetLabel(privacyPolicyText, *table, "PrivacyPolicyID");
    SetLabel(settingsText, *table, "SettingsID");
    SetLabel(topScoreText, *table, "TopScoreID");
    SetLabel(storeText, *table, "StoreID");
}

}  // namespace qv
