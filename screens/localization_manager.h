#pragma once
// The menu's label refresh: the settings panel's language arrows step through the text table's
// languages, save the choice and rewrite the menu's labels.

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class LocalizationManager : public Behaviour {
public:
    Ref<Text> languageText;  // name of the current language ("English")
    Ref<Text> charactersText;
    Ref<Text> musicText;
    Ref<Text> playText;
    Ref<Text> languageTitleText;
    Ref<Text> soundText;
    Ref<Text> supportText;
    Ref<Text> privacyPolicyText;
    Ref<Text> settingsText;
    Ref<Text> topScoreText;
    Ref<Text> storeText;

    // Start-up: writes the labels in the current language.
    void OnStart() override;

    // Language arrows: "ButtonSound", step the table, set (and save) its language, refresh.
    void NextLanguage();
    void PrevLanguage();
    // Sets the current language again, which saves it.
    void SaveLanguage();
    // Bound to a button that has no effect.
    void OnGermanButtonClicked() {}

    // Writes the language name and the ten labels from the table.
    void Refresh();

private:
    void Step(bool forward);
};

}  // namespace qv
