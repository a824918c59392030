/*
 * Loads the localized texts from JSON, picks the current language and answers word lookups in it.
 * Load checks the whole file before replacing the table; OnCreate then chooses by saved number,
 * system locale or fallback, in that order. Languages are saved by number but held as an index
 * into languages_, which also selects the row of texts_, so IndexOf translates between the two.
 * SetLanguage changes the index, stores the number and refreshes the bound labels and mirrored
 * rows, which read the table back.
 */
#include "services/text_table.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

std::vector<std::string> EnvironmentLocales() {
    std::vector<std::string> locales;
    auto add = [&locales](std::string_view locale) {
        // The prefix test also drops forms such as "C.UTF-8", which name no language.
        if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return;
        locales.emplace_back(locale);
    };
    if (const char* list = std::getenv("LANGUAGE")) {
        std::string_view rest(list);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            add(rest.substr(0, colon));
            // After the last item there is no colon, and npos + 1 would wrap to 0 and repeat the
            // list for ever, so the rest is emptied instead. "de:fr" yields "de", then "fr".
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name)) add(value);
    return locales;
}

std::string LocaleLanguage(std::string_view locale) {
    std::string language;
    for (char c : locale) {
        // The cast is needed because isalpha and tolower are undefined for negative char values.
        // Reading stops at the first character that is not a letter, so "pt_BR" gives "pt".
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language;
}

void TextTable::OnCreate() {
    if (!instance(world())) {
        InstancesOf(world()).Set<TextTable>(this);
    } else if (instance(world()).get() != this) {
        // A later copy leaves before touching the store or the labels, so the first table's
        // language stands.
        world().Destroy(gameObject());
        return;
    }
    world().KeepAcrossLoads(gameObject());
    Store& store = world().store();
    if (!store.HasKey(key::kLanguage)) store.SetInt(key::kLanguage, kNoLanguage);
    // kNoLanguage finds no index because Load refuses negative numbers, so a first start falls
    // through to the system's language. The table must already be loaded here for the saved number
    // to be found.
    const int saved = IndexOf(store.GetInt(key::kLanguage));
    current_ = saved >= 0 ? saved : SystemLanguageIndex();
    // Labels of the same scene may have been enabled before the table existed.
    RefreshLabels();
}

// Everything is parsed into locals and moved into the members only after the last check, so a
// failure at any point leaves the old table usable.
bool TextTable::Load(const std::string& json, std::string& error) {
    // With exceptions switched off, bad JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        error = "text table is not a JSON object";
        return false;
    }
    if (!root.contains("languages") || !root["languages"].is_array() || root["languages"].empty()) {
        error = "text table has no \"languages\" list";
        return false;
    }
    if (!root.contains("words") || !root["words"].is_array() || !root.contains("texts") || !root["texts"].is_object()) {
        error = "text table needs a \"words\" list and a \"texts\" object";
        return false;
    }
    std::vector<TextLanguage> languages;
    std::set<int> numbers;
    std::set<std::string> names;
    for (const auto& entry : root["languages"]) {
        if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("number") ||
            !entry["number"].is_number_integer()) {
            error = "a language needs a text \"name\" and a whole-number \"number\"";
            return false;
        }
        TextLanguage language;
        language.name = entry["name"].get<std::string>();
        const auto number = entry["number"].get<long long>();
        // The range is checked on the long long before the cast to int, so a huge number cannot
        // wrap into a valid one. Each insert reports a repeat through its second member.
        if (language.name.empty() || number < 0 || number > 1000 || !numbers.insert(static_cast<int>(number)).second ||
            !names.insert(language.name).second) {
            error = "language \"" + language.name + "\" has an empty or repeated name or number, or a number outside 0 to 1000";
            return false;
        }
        language.number = static_cast<int>(number);
        if (entry.contains("locale") && entry["locale"].is_string()) language.locale = entry["locale"].get<std::string>();
        language.native = entry.contains("native") && entry["native"].is_string() ? entry["native"].get<std::string>()
                                                                                  : language.name;
        language.rightToLeft = entry.contains("rightToLeft") && entry["rightToLeft"].is_boolean() &&
                               entry["rightToLeft"].get<bool>();
        languages.push_back(std::move(language));
    }
    std::vector<std::string> words;
    for (const auto& word : root["words"]) {
        if (!word.is_string() || word.get<std::string>().empty()) {
            error = "every word id must be a non-empty text";
            return false;
        }
        words.push_back(word.get<std::string>());
    }
    const nlohmann::json& allTexts = root["texts"];
    // Every cell starts empty, so a language without a block, or a block without a word, needs no
    // special case; GetText fills the gap from the fallback.
    std::vector<std::vector<std::string>> texts(languages.size(), std::vector<std::string>(words.size()));
    for (size_t l = 0; l < languages.size(); ++l) {
        if (!allTexts.contains(languages[l].name)) continue;
        const nlohmann::json& block = allTexts[languages[l].name];
        if (!block.is_object()) {
            error = "the texts of " + languages[l].name + " are not an object";
            return false;
        }
        for (size_t w = 0; w < words.size(); ++w) {
            if (!block.contains(words[w])) continue;
            if (!block[words[w]].is_string()) {
                error = languages[l].name + " " + words[w] + " is not a text";
                return false;
            }
            texts[l][w] = block[words[w]].get<std::string>();
        }
    }
    // Without a "fallback" entry the first language serves; an entry that is given must match a
    // language name exactly.
    int fallback = 0;
    if (root.contains("fallback")) {
        const std::string name = root["fallback"].is_string() ? root["fallback"].get<std::string>() : "";
        fallback = -1;
        for (size_t l = 0; l < languages.size(); ++l)
            if (languages[l].name == name) fallback = static_cast<int>(l);
        if (fallback < 0) {
            error = "the fallback \"" + name + "\" is not one of the languages";
            return false;
        }
    }
    // The number is read before the old list is replaced, since the same language may sit at
    // another index in the new one: number 7 may move from index 2 to 0. A first load has nothing
    // to keep and starts on the fallback. Labels are not refreshed here.
    const int keptNumber = languages_.empty() ? -1 : currentLanguage();
    languages_ = std::move(languages);
    words_ = std::move(words);
    texts_ = std::move(texts);
    fallback_ = fallback;
    const int kept = IndexOf(keptNumber);
    current_ = kept >= 0 ? kept : fallback_;
    return true;
}

bool TextTable::LoadFile(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the text table " + file.string();
        return false;
    }
    std::stringstream contents;
    contents << in.rdbuf();
    if (!Load(contents.str(), error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool TextTable::HasWord(std::string_view wordId) const {
    for (const std::string& word : words_)
        if (word == wordId) return true;
    return false;
}

std::string TextTable::GetText(std::string_view wordId) const {
    for (size_t w = 0; w < words_.size(); ++w) {
        if (words_[w] != wordId) continue;
        // Both indices are valid once a word has been found, because Load replaces words,
        // languages and texts together and refuses an empty language list.
        const std::string& text = texts_[static_cast<size_t>(current_)][w];
        return text.empty() ? texts_[static_cast<size_t>(fallback_)][w] : text;
    }
    // Visible on screen, so a missing word is found by looking, not by guessing.
    return std::string(wordId);
}

std::string TextTable::TextIn(int languageNumber, std::string_view wordId) const {
    const int language = IndexOf(languageNumber);
    if (language < 0) return "";
    for (size_t w = 0; w < words_.size(); ++w)
        if (words_[w] == wordId) return texts_[static_cast<size_t>(language)][w];
    return "";
}

int TextTable::currentLanguage() const {
    return languages_.empty() ? kNoLanguage : languages_[static_cast<size_t>(current_)].number;
}

const std::string& TextTable::currentLanguageName() const {
    // The getter returns a reference, so the empty name must outlive the call.
    static const std::string none;
    return languages_.empty() ? none : languages_[static_cast<size_t>(current_)].name;
}

const std::string& TextTable::currentLanguageNativeName() const {
    static const std::string none;
    return languages_.empty() ? none : languages_[static_cast<size_t>(current_)].native;
}

bool TextTable::rightToLeft() const { return !languages_.empty() && languages_[static_cast<size_t>(current_)].rightToLeft; }

// Only the index moves, so a caller can browse languages by name; passing currentLanguage() to
// SetLanguage then saves the choice and updates the labels.
void TextTable::NextLanguage() {
    if (languages_.empty()) return;
    current_ = (current_ + 1) % static_cast<int>(languages_.size());
}

void TextTable::PrevLanguage() {
    if (languages_.empty()) return;
    const int count = static_cast<int>(languages_.size());
    // Adding count first keeps the left side of % from going negative: with three languages, index
    // 0 gives (0 + 3 - 1) % 3 = 2.
    current_ = (current_ + count - 1) % count;
}

bool TextTable::SetLanguage(int number) {
    const int index = IndexOf(number);
    if (index < 0) {
        world().log().Warning("No language numbered " + std::to_string(number) + " in the text table");
        return false;
    }
    // The index must change before RefreshLabels, because the labels read their text through it.
    current_ = index;
    world().store().SetInt(key::kLanguage, number);
    RefreshLabels();
    return true;
}

void TextTable::RefreshLabels() {
    // Inactive labels too: they refresh again when enabled, but a label shown later in the same
    // frame must not flash the old language.
    world().VisitObjects([](GameObject& object) {
        for (LocalizedText* label : object.GetComponents<LocalizedText>()) label->Refresh();
        for (MirroredRows* rows : object.GetComponents<MirroredRows>()) rows->Refresh();
    });
}

int TextTable::IndexOf(int number) const {
    for (size_t l = 0; l < languages_.size(); ++l)
        if (languages_[l].number == number) return static_cast<int>(l);
    return -1;
}

int TextTable::SystemLanguageIndex() const {
    // Locales form the outer loop, so the user's order of preference outranks the table's order.
    // Only language parts are compared: "fr_CA" selects an entry with locale "fr", and of several
    // such entries the first wins.
    for (const std::string& locale : systemLocales_) {
        const std::string language = LocaleLanguage(locale);
        for (size_t l = 0; l < languages_.size(); ++l)
            if (!language.empty() && LocaleLanguage(languages_[l].locale) == language) return static_cast<int>(l);
    }
    return fallback_;
}

}  // namespace qv
