// Every text a player reads on the menu and in a run comes from the text table in all eight
// languages: the labels bound to a word, and the words the game writes itself (dialogs, states).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/home/home_scene.h"
#include "content/progress/mission_catalogue.h"
#include "content/runner/character_models.h"
#include "content/scenes/scenes.h"
#include "platform/world.h"
#include "runner/gesture.h"
#include "runner/tutorial_ui.h"
#include "services/install_services.h"
#include "services/localized_text.h"
#include "services/text_table.h"

namespace qv {
namespace {

std::set<std::string> BoundWords(World& world) {
    std::set<std::string> words;
    world.VisitObjects([&words](GameObject& object) {
        for (LocalizedText* label : object.GetComponents<LocalizedText>()) words.insert(label->wordId);
    });
    return words;
}

TEST(TextCoverage, EveryWordShownOnTheMenuAndInARunHasAllEightLanguages) {
    World world{1};
    SetUpGame(world);
    InstallServices(world, ServiceSetup{});
    std::set<std::string> shown;
    for (int scene : {kHomeScene, kGamePlayScene}) {
        world.LoadSceneNow(scene);
        world.Frame(1.0 / 60);
        const std::set<std::string> bound = BoundWords(world);
        EXPECT_GT(bound.size(), 10u) << "scene " << scene << " binds its labels to words";
        shown.insert(bound.begin(), bound.end());
    }
    const TextTable* table = TextTable::instance(world).get();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->languages().size(), 8u);
    for (const std::string& word : shown)
        EXPECT_NE(std::find(table->words().begin(), table->words().end(), word), table->words().end())
            << word << " is shown but not in the table";
    // The table's every word, including those the game writes itself ("OnID", "ConfirmBuyID").
    for (const std::string& word : table->words())
        for (const TextLanguage& language : table->languages())
            EXPECT_FALSE(table->TextIn(language.number, word).empty()) << word << " has no " << language.name << " text";
}

// The texts the game writes from its records: missions, characters, tutorial steps and the loss
// replay's gesture names are words of the table, which the test above holds to all eight languages.
TEST(TextCoverage, TheRecordsNameWordsOfTheTable) {
    World world{1};
    SetUpGame(world);
    InstallServices(world, ServiceSetup{});
    world.LoadSceneNow(kGamePlayScene);
    world.Frame(1.0 / 60);
    std::vector<std::string> named;
    for (const MissionData& mission : MissionCatalogue()) {
        named.push_back(mission.nameWordId);
        named.push_back(mission.descriptionWordId);
    }
    for (const CharacterData& character : CharacterRecords()) {
        named.push_back(character.nameWordId);
        named.push_back(character.abilityWordId);
    }
    for (Gesture gesture : kGestures) named.emplace_back(GestureWordId(gesture));
    const TutorialUI* tutorial = TutorialUI::instance(world).get();
    ASSERT_NE(tutorial, nullptr);
    ASSERT_FALSE(tutorial->steps.empty());
    for (const TutorialStep& step : tutorial->steps) named.push_back(step.wordId);
    const TextTable* table = TextTable::instance(world).get();
    ASSERT_NE(table, nullptr);
    for (const std::string& word : named)
        EXPECT_NE(std::find(table->words().begin(), table->words().end(), word), table->words().end())
            << "\"" << word << "\" is named by a record but not in the table";
}

// A mission's texts and the character's name follow the language; the amount is filled in.
TEST(TextCoverage, MissionsAndTheCharacterNameFollowTheLanguage) {
    World world{1};
    SetUpGame(world);
    InstallServices(world, ServiceSetup{});
    world.LoadSceneNow(kHomeScene);
    world.Frame(1.0 / 60);
    TextTable* table = TextTable::instance(world).get();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->SetLanguage(15));
    GameObject* missions = world.FindByPath(home_path::kMissionsPanel);
    ASSERT_NE(missions, nullptr);
    missions->SetActive(false);
    missions->SetActive(true);
    // A first start holds catalogue records 1, 2 and 3: slot 0 is the jumping mission.
    EXPECT_EQ(missions->Find("Slot0/Name")->GetComponent<Text>()->text, "Sprung ins Ungewisse");
    EXPECT_EQ(missions->Find("Slot0/Description")->GetComponent<Text>()->text, "Springe über 10 Hindernisse");
    Text* name = world.FindByPath(home_path::kHomePanel + "/CharacterPanel_S/Name")->GetComponent<Text>();
    ASSERT_TRUE(table->SetLanguage(1));
    EXPECT_EQ(name->text, "روك") << "the shown name follows a change of language at once";
}

TEST(TextCoverage, LanguagesAreNamedInTheirOwnTongueAndArabicReadsFromTheRight) {
    World world{1};
    SetUpGame(world);
    InstallServices(world, ServiceSetup{});
    world.LoadSceneNow(kHomeScene);
    world.Frame(1.0 / 60);
    TextTable* table = TextTable::instance(world).get();
    ASSERT_NE(table, nullptr);
    std::set<std::string> natives;
    for (const TextLanguage& language : table->languages()) {
        natives.insert(language.native);
        EXPECT_EQ(language.rightToLeft, language.name == "Arabic") << language.name;
    }
    EXPECT_TRUE(natives.contains("Deutsch"));
    EXPECT_TRUE(natives.contains("العربية"));
    EXPECT_TRUE(natives.contains("日本語"));

    // Read from the right, the settings' state column stands left of its captions and the
    // language arrows point the other way; back in German all is as it was.
    GameObject* settings = world.FindByPath(home_path::kSettingsPanel);
    ASSERT_NE(settings, nullptr);
    UIRect* state = settings->Find("MusicState")->GetComponent<UIRect>();
    Text* previous = settings->Find("PrevLanguage")->GetComponentInChildren<Text>(true);
    const float leftToRight = state->anchorMin.x;
    ASSERT_TRUE(table->SetLanguage(1));
    EXPECT_FLOAT_EQ(state->anchorMin.x, 1 - leftToRight);
    EXPECT_EQ(previous->text, ">");
    ASSERT_TRUE(table->SetLanguage(15));
    EXPECT_FLOAT_EQ(state->anchorMin.x, leftToRight);
    EXPECT_EQ(previous->text, "<");
    EXPECT_EQ(settings->Find("MusicState")->GetComponent<Text>()->text, "An");

    // The bottom bar and each mission row read from the right too: Home first on the right,
    // a mission's Collect button on the left.
    UIRect* home = world.FindByPath(home_path::kBarButtons[0])->GetComponent<UIRect>();
    UIRect* collect = world.FindByPath(home_path::kMissionsPanel + "/Slot0/Collect")->GetComponent<UIRect>();
    const float homeAt = home->anchorMin.x, collectAt = collect->anchorMin.x;
    ASSERT_LT(homeAt, 0.5f);
    ASSERT_GT(collectAt, 0.5f);
    ASSERT_TRUE(table->SetLanguage(1));
    EXPECT_GT(home->anchorMin.x, 0.5f);
    EXPECT_LT(collect->anchorMin.x, 0.5f);
}

}  // namespace
}  // namespace qv
