#pragma once
// The localized text table: menu texts by word id ("PlayID") in each of the game's languages,
// read from a JSON data file:
//   {"fallback": "English",
//    "languages": [{"name": "Afrikaans", "number": 0, "locale": "af", "native": "Afrikaans"}, ...],
//                  // in table order; "rightToLeft": true for a language read from the right
//    "words": ["GameTitleID", ...],
//    "texts": {"Afrikaans": {"PlayID": "Speel", ...}, ...}}
// The current language is saved under "LanguageSaveFile" as the language's number; -1 (nothing
// chosen yet, or a number that is no language) starts from the system's language, and English
// (the file's fallback) when that is not one of the table's. One table, surviving scene loads.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

// The system's preferred locales from the environment, in the order the C library honours them
// for messages: LANGUAGE (a colon list), LC_ALL, LC_MESSAGES, LANG. "C" and "POSIX" are left out.
std::vector<std::string> EnvironmentLocales();
// The language part of a locale, lower case: "pt_BR.UTF-8@euro" gives "pt"; "" for none.
std::string LocaleLanguage(std::string_view locale);

struct TextLanguage {
    std::string name;    // "Japanese"
    int number = 0;      // saved under "LanguageSaveFile"
    std::string locale;  // "ja": the system locales that choose it
    std::string native;  // "日本語": the name a speaker of it reads; the name when not given
    bool rightToLeft = false;
};

class TextTable : public Behaviour {
public:
    static const Ref<TextTable>& instance(const World& world) { return InstancesOf(world).Get<TextTable>(); }
    // Saved when no language has been chosen yet.
    static constexpr int kNoLanguage = -1;

    // Creation: registers the instance (a later copy destroys itself) and picks the language from
    // the store, writing -1 there on a first start.
    void OnCreate() override;

    // Data
    // Reads a table; false with a message naming the fault, leaving the table as it was.
    bool Load(const std::string& json, std::string& error);
    bool LoadFile(const std::filesystem::path& file, std::string& error);
    const std::vector<TextLanguage>& languages() const { return languages_; }
    // System locales, best first ("ja_JP.UTF-8", "fr"); the environment's unless set before
    // creation.
    void SetSystemLocales(std::vector<std::string> locales) { systemLocales_ = std::move(locales); }
    // The table has this word (in some language).
    bool HasWord(std::string_view wordId) const;

    // Text for a word id in the current language; a word the language lacks comes from the
    // fallback language, and an id the table does not hold reads as the id itself.
    std::string GetText(std::string_view wordId) const;
    // The word's own text in one language, with no fallback: "" when that language lacks it or
    // the table has no such word or language.
    std::string TextIn(int languageNumber, std::string_view wordId) const;
    const std::vector<std::string>& words() const { return words_; }

    // Language
    // The current language's number and name ("English").
    int currentLanguage() const;
    const std::string& currentLanguageName() const;
    // The current language's name in that language ("Deutsch"), and whether it reads from the right.
    const std::string& currentLanguageNativeName() const;
    bool rightToLeft() const;
    // Steps through the table's languages, wrapping at both ends. Not saved; nothing refreshed.
    void NextLanguage();
    void PrevLanguage();
    // Makes the language current, saves its number and refreshes every label bound to a word
    // id. A number that is no language of the table is refused (false, logged).
    bool SetLanguage(int number);
    // Sets every text of the world that is bound to a word id, and lays mirrored rows out for
    // the language's direction.
    void RefreshLabels();

private:
    int IndexOf(int number) const;
    int SystemLanguageIndex() const;

    std::vector<TextLanguage> languages_;
    std::vector<std::string> words_;
    // texts_[language][word], "" where the file gives none.
    std::vector<std::vector<std::string>> texts_;
    int fallback_ = 0;
    int current_ = 0;
    std::vector<std::string> systemLocales_ = EnvironmentLocales();
};

}  // namespace qv
