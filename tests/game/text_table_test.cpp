/*
 * Exercises the text table from the shipped file, the language chosen at start, and the two
 * components that step through languages. A test builds a World, has MakeTable attach a loaded
 * TextTable to it, and then reads text from the table directly or from labels after a frame has
 * run. MenuLabels adds the settings manager, its labels and the click sound for tests that need
 * the whole path from an arrow to a saved number. The order matters: the store must hold its saved
 * language before the table is made, because the table has settled on a language by the time
 * MakeTable returns.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "common/saved_keys.h"
#include "content/sounds/sound_library.h"
#include "content/texts/text_table_content.h"
#include "platform/store.h"
#include "platform/world.h"
#include "screens/localization_management.h"
#include "screens/localization_manager.h"
#include "services/localized_text.h"
#include "services/text_table.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60.0;
const char* const kLanguages[] = {"Afrikaans", "Arabic", "Chinese", "English", "French", "German", "Japanese", "Korean"};
// Paired by index with kLanguages: index 5 is German, number 15. The numbers have gaps, and it is
// the number, not the index, that SetLanguage takes and the store keeps.
const int kNumbers[] = {0, 1, 6, 10, 14, 15, 22, 23};
const char* const kWords[] = {"GameTitleID", "SettingsID", "MusicID",   "SoundID",    "LanguageID", "SupportID",
                              "PlayID",      "PrivacyPolicyID", "TopScoreID", "CharactersID", "StoreID", "PauseID",
                              "LeaveID",     "StayID",     "FreeCoinsID", "SpeedID",    "TapToStartID", "VerifiedID",
                              "DailyRunID",  "WhyLostID",  "ReplayID",    "CloseID"};

// The returned table belongs to the world, so the reference must not outlive it. The locales are
// set before the file is loaded, so they are in place when the first language is picked. A failed
// load is reported with EXPECT because ASSERT cannot be used in a function that returns a value.
TextTable& MakeTable(World& world, std::vector<std::string> locales = {"en_GB.UTF-8"}) {
    TextTable* table = nullptr;
    world.Create(Template{"TextTable", [&](GameObject& root) {
                     table = &root.AddComponent<TextTable>();
                     table->SetSystemLocales(std::move(locales));
                     std::string error;
                     EXPECT_TRUE(table->LoadFile(TextTableFile(), error)) << error;
                 }},
                 {}, Quat::Identity());
    return *table;
}

// The settings panel's labels with the manager that refreshes them, a label bound to a word id
// on a panel that is hidden, and the sound library for the arrows' click.
struct MenuLabels {
    World world{1};
    LocalizationManager* manager = nullptr;
    Text* languageText = nullptr;
    Text* playText = nullptr;
    Text* boundPause = nullptr;

    explicit MenuLabels(const std::filesystem::path& storeFile = {}) {
        // Opened before MakeTable below, since the table takes its first language from the store.
        // With an empty path the world's store is used as it comes.
        if (!storeFile.empty()) world.OpenStore(storeFile);
        auto click = std::make_shared<AudioClip>();
        click->name = "click";
        // Zeros are silence; the tests ask whether the click is playing, not how it sounds.
        click->samples.assign(4410, 0);
        world.audio().AddClip(click);
        MakeTable(world);
        AddSoundLibrary(world);
        world.Create(Template{"Settings", [this](GameObject& root) {
                         manager = &root.AddComponent<LocalizationManager>();
                         languageText = &root.world().CreateObject("Language", &root).AddComponent<Text>();
                         playText = &root.world().CreateObject("Play", &root).AddComponent<Text>();
                         manager->languageText = *languageText;
                         manager->playText = *playText;
                         GameObject& hidden = root.world().CreateObject("PausePanel", &root);
                         GameObject& title = root.world().CreateObject("Title", &hidden);
                         boundPause = &title.AddComponent<Text>();
                         title.AddComponent<LocalizedText>().wordId = "PauseID";
                         // Hidden before the first frame, so the bound label can show that a
                         // language step also reaches inactive objects.
                         hidden.SetActive(false);
                     }},
                     {}, Quat::Identity());
        // The tests read the labels straight after construction, so the frame that fills them runs
        // here.
        world.Frame(kFrame);
    }
    TextTable& table() { return *TextTable::instance(world); }
};

TEST(TextTable, TheShippedTableHoldsEveryWordInEveryLanguageInTheSavedOrder) {
    World world{1};
    TextTable& table = MakeTable(world);
    // ASSERT, because the loop indexes eight entries and a shorter list would be read past its
    // end.
    ASSERT_EQ(table.languages().size(), 8u);
    for (size_t l = 0; l < 8; ++l) {
        EXPECT_EQ(table.languages()[l].name, kLanguages[l]);
        EXPECT_EQ(table.languages()[l].number, kNumbers[l]);
        ASSERT_TRUE(table.SetLanguage(kNumbers[l]));
        for (const char* word : kWords) {
            const std::string text = table.GetText(word);
            EXPECT_FALSE(text.empty()) << kLanguages[l] << " " << word;
            // An unknown word comes back as its own id, which is not empty, so the check above
            // would not notice it.
            EXPECT_NE(text, word) << kLanguages[l] << " " << word;
        }
    }
    table.SetLanguage(10);
    EXPECT_EQ(table.GetText("PlayID"), "Play");
    EXPECT_EQ(table.GetText("TestID"), "TestID");  // not a word of the table: shown as its id
}

TEST(TextTable, LanguagesWrapAtBothEnds) {
    World world{1};
    TextTable& table = MakeTable(world);
    table.SetLanguage(23);
    table.NextLanguage();
    EXPECT_EQ(table.currentLanguageName(), "Afrikaans");
    table.PrevLanguage();
    EXPECT_EQ(table.currentLanguageName(), "Korean");
    // Eight steps through eight languages are a full circle, so Korean comes round again.
    for (int step = 0; step < 8; ++step) table.NextLanguage();
    EXPECT_EQ(table.currentLanguageName(), "Korean");
    EXPECT_FALSE(table.SetLanguage(2));  // no language has number 2
    // A refused number leaves the current language alone: still 23, Korean.
    EXPECT_EQ(table.currentLanguage(), 23);
}

TEST(LocalizationManager, ArrowsStepClickSaveAndRefreshEveryBoundLabel) {
    MenuLabels menu;
    EXPECT_EQ(menu.languageText->text, "English");
    EXPECT_EQ(menu.playText->text, "Play");

    // Starts on the last language so that the manager's step has to wrap: 23 goes to 0, Afrikaans.
    menu.table().SetLanguage(23);
    menu.manager->NextLanguage();  // from Korean
    EXPECT_EQ(menu.languageText->text, "Afrikaans");
    EXPECT_EQ(menu.playText->text, "Speel");
    EXPECT_EQ(menu.boundPause->text, "Pouse");  // hidden, refreshed all the same
    // Zero is a real choice here, Afrikaans, and must not be taken for "no language".
    EXPECT_EQ(menu.world.store().GetInt(key::kLanguage), 0);
    EXPECT_TRUE(AudioManager::audioManagerInstance(menu.world)->SourceOf("ButtonSound")->isPlaying());

    menu.manager->PrevLanguage();
    EXPECT_EQ(menu.languageText->text, "한국어");
    EXPECT_EQ(menu.world.store().GetInt(key::kLanguage), 23);
    EXPECT_EQ(menu.playText->text, "플레이");
}

TEST(LocalizationManager, TheChosenLanguageIsBackAfterARestart) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv_language_restart";
    // A store left by an interrupted run would bring its own saved language into the test.
    std::filesystem::remove_all(dir);
    const std::filesystem::path file = dir / Store::kFileName;
    {
        MenuLabels before(file);
        // Set on the table directly; the manager's step after it is what this test relies on to
        // save the choice.
        before.table().SetLanguage(1);
        before.manager->NextLanguage();  // Arabic to Chinese
        EXPECT_EQ(before.languageText->text, "中文");
    }
    MenuLabels after(file);
    EXPECT_EQ(after.languageText->text, "中文");
    EXPECT_EQ(after.playText->text, "开始");
    // The label's parent is the hidden PausePanel.
    after.boundPause->gameObject().parent()->SetActive(true);  // shown later: refreshed on enable
    EXPECT_EQ(after.boundPause->text, "暂停");
    std::filesystem::remove_all(dir);
}

// When saveKey is false nothing is written and saved is ignored: the 0 in FirstStartJapanese does
// not mean Afrikaans.
struct StartCase {
    const char* name;
    bool saveKey;
    int saved;
    std::vector<std::string> locales;
    const char* expected;
};

class FirstLanguage : public ::testing::TestWithParam<StartCase> {};

TEST_P(FirstLanguage, ComesFromTheSaveOrTheSystem) {
    const StartCase& c = GetParam();
    World world{1};
    // Must come before MakeTable; no frame runs in this test, so a later write would not be seen
    // by the choice.
    if (c.saveKey) world.store().SetInt(key::kLanguage, c.saved);
    TextTable& table = MakeTable(world, c.locales);
    EXPECT_EQ(table.currentLanguageName(), c.expected);
    // Following the system is not a choice: the save keeps saying so.
    if (!c.saveKey) {
        EXPECT_EQ(world.store().GetInt(key::kLanguage), TextTable::kNoLanguage);
    }
}

// The cases fix the precedence: a saved number the table knows, then the first locale whose
// language it has, then English. For "nl", "fr_CA", "de" the first is not in the table, the second
// gives French, and "de" no longer counts. A saved 7 matches no language, so "ar_EG" decides. The
// lambda supplies the test name suffix, so case names must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(
    Start, FirstLanguage,
    ::testing::Values(StartCase{"FirstStartJapanese", false, 0, {"ja_JP.UTF-8"}, "Japanese"},
                      StartCase{"NoneChosenKorean", true, -1, {"ko_KR"}, "Korean"},
                      StartCase{"UnsupportedFallsBackToEnglish", true, -1, {"pt_BR.UTF-8"}, "English"},
                      StartCase{"NoLocaleAtAll", true, -1, {}, "English"},
                      StartCase{"FirstSupportedOfAList", true, -1, {"nl", "fr_CA", "de"}, "French"},
                      StartCase{"SavedChoiceWinsOverTheSystem", true, 15, {"ja_JP"}, "German"},
                      StartCase{"SavedNumberThatIsNoLanguage", true, 7, {"ar_EG"}, "Arabic"}),
    [](const ::testing::TestParamInfo<StartCase>& param) { return std::string(param.param.name); });

TEST(TextTable, LocaleLanguageIsTheLeadingLetters) {
    // The language ends at the first character that is not a letter and is lowercased, so
    // "de_DE@euro" gives "de" and "FR" gives "fr". Without leading letters the result is empty.
    const std::pair<const char*, const char*> cases[] = {
        {"ja_JP.UTF-8", "ja"}, {"zh_CN", "zh"}, {"de_DE@euro", "de"}, {"FR", "fr"}, {"", ""}, {".UTF-8", ""}};
    for (const auto& [locale, language] : cases) EXPECT_EQ(LocaleLanguage(locale), language) << locale;
}

TEST(TextTable, ABrokenTableIsRefusedWithAReasonAndTheOldOneKept) {
    World world{1};
    TextTable& table = MakeTable(world);
    // German rather than the starting English, so that "Spielen" below proves both the old words
    // and the chosen language survived the refusals.
    table.SetLanguage(15);
    // In order: no JSON, an array at the root, no languages, no word list, two languages sharing
    // number 0, a negative number, a text that is not a string, an empty word id, and a fallback
    // that is not a listed language.
    const char* const broken[] = {
        "not json",
        "[]",
        R"({"languages": [], "words": [], "texts": {}})",
        R"({"languages": [{"name": "A", "number": 0}], "texts": {}})",
        R"({"languages": [{"name": "A", "number": 0}, {"name": "B", "number": 0}], "words": [], "texts": {}})",
        R"({"languages": [{"name": "A", "number": -1}], "words": [], "texts": {}})",
        R"({"languages": [{"name": "A", "number": 0}], "words": ["W"], "texts": {"A": {"W": 5}}})",
        R"({"languages": [{"name": "A", "number": 0}], "words": [""], "texts": {}})",
        R"({"fallback": "Z", "languages": [{"name": "A", "number": 0}], "words": [], "texts": {}})",
    };
    for (const char* json : broken) {
        // Fresh for every input, so a reason left by the previous one cannot satisfy the check.
        std::string error;
        EXPECT_FALSE(table.Load(json, error)) << json;
        EXPECT_FALSE(error.empty()) << json;
    }
    EXPECT_EQ(table.GetText("PlayID"), "Spielen");
    std::string error;
    EXPECT_FALSE(table.LoadFile("/nonexistent/texts.json", error));
    EXPECT_NE(error.find("/nonexistent/texts.json"), std::string::npos);
}

TEST(TextTable, AWordALanguageLacksComesFromTheFallback) {
    World world{1};
    TextTable& table = MakeTable(world);
    std::string error;
    // Replaces the shipped table with one where German has no StayID, although the word list names
    // it.
    ASSERT_TRUE(table.Load(R"({"fallback": "English",
        "languages": [{"name": "English", "number": 10}, {"name": "German", "number": 15}],
        "words": ["PlayID", "StayID"],
        "texts": {"English": {"PlayID": "Play", "StayID": "Stay"}, "German": {"PlayID": "Spielen"}}})",
                           error))
        << error;
    table.SetLanguage(15);
    EXPECT_EQ(table.GetText("PlayID"), "Spielen");
    // The lookup tries German, then the English fallback. Only a word found in neither would be
    // shown as its id.
    EXPECT_EQ(table.GetText("StayID"), "Stay");
}

TEST(LocalizationManagement, TestScreenStepsWithoutSavingAndHandleOneIsFrench) {
    World world{1};
    MakeTable(world);
    LocalizationManagement* screen = nullptr;
    Text* text = nullptr;
    world.Create(Template{"Test", [&](GameObject& root) {
                     screen = &root.AddComponent<LocalizationManagement>();
                     text = &root.AddComponent<Text>();
                     screen->testText = *text;
                 }},
                 {}, Quat::Identity());
    world.Frame(kFrame);
    // TestID is not in the shipped table, so the label shows the id itself.
    EXPECT_EQ(text->text, "TestID");
    // From the English start, number 10, a step goes to the next entry in table order, French with
    // 14, not to number 11.
    screen->NextLanguage();
    EXPECT_EQ(TextTable::instance(world)->currentLanguageName(), "French");
    EXPECT_EQ(world.store().GetInt(key::kLanguage), TextTable::kNoLanguage);
    screen->HandleInput(0);
    EXPECT_EQ(world.store().GetInt(key::kLanguage), TextTable::kNoLanguage);
    // French is already current from the step above; what this call adds is the saved 14, where
    // handle 0 left the store unchanged.
    screen->HandleInput(1);
    EXPECT_EQ(world.store().GetInt(key::kLanguage), 14);
}

}  // namespace
}  // namespace qv
