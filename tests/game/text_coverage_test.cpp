// Every text a player reads on the menu and in a run comes from the text table in all eight
// languages: the labels bound to a word, and the words the game writes itself (dialogs, states).

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/home/home_scene.h"
#include "content/scenes/scenes.h"
#include "platform/world.h"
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
}

}  // namespace
}  // namespace qv
