// City progression: announcements at 100, 50 and 20, arrival, the level
// change fifteen units before a city, and the alert banner they go through.
#include <gtest/gtest.h>

#include <algorithm>

#include "content/hazards/hazards.h"
#include "content/texts/text_table_content.h"
#include "platform/widgets.h"
#include "services/text_table.h"
#include "tests/game/hazard_track_fixture.h"

namespace qv::testing {
namespace {

// The runner stand-in stays put (no chunk is removed), so the test sets the distance.
class CityScene : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Build();
        cities = scene.cities;
        alert = scene.alert;
        names = HazardCityNames();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(false);
    }
    // Frames until the banner takes alerts again (2.25 s at most).
    void UntilBannerFree() {
        for (int i = 0; i < 200 && alert->showing(); ++i) Frames(1);
        ASSERT_FALSE(alert->showing());
    }
    void At(float distance) {
        cities->distanceToNextCity = distance;
        Frames(1);
    }

    HazardTrackScene scene{1, true};
    CityMarkers* cities = nullptr;
    AlertText* alert = nullptr;
    std::vector<std::string> names;
};

TEST_F(CityScene, AnnouncesAt100And50And20Only) {
    ASSERT_GE(names.size(), 8u);
    At(101);
    EXPECT_FALSE(alert->showing());
    At(100);
    ASSERT_TRUE(alert->showing());
    EXPECT_EQ(alert->currentText(), names[0] + " in 100km");
    // The banner ignores the repeats of the following frames.
    cities->distanceToNextCity = 99;
    UntilBannerFree();
    Frames(30);
    EXPECT_FALSE(alert->showing()) << "99 is no announcement";
    At(50);
    EXPECT_EQ(alert->currentText(), names[0] + " in 50km");
    cities->distanceToNextCity = 21;
    UntilBannerFree();
    At(20);
    EXPECT_TRUE(alert->showing());
    EXPECT_EQ(alert->currentText(), names[0] + " in 20km");
}

TEST_F(CityScene, BannerFadesInAQuarterSecondAndIsGoneAt2Point25) {
    auto* group = alert->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    alert->NewAlert("first", Color{1, 0, 0, 1});
    alert->NewAlert("dropped", Color{0, 1, 0, 1});
    EXPECT_EQ(alert->currentText(), "first");
    Frames(15);  // 0.25 s
    EXPECT_NEAR(group->alpha, 1, 1e-4);
    Frames(104);
    EXPECT_TRUE(alert->showing());
    Frames(2);  // 2 s (and a frame for the float sum): the fade-out begins
    EXPECT_FALSE(alert->showing());
    Frames(15);  // 2.25 s
    EXPECT_NEAR(group->alpha, 0, 1e-4);
}

TEST_F(CityScene, EveryFiftyCoinsRaiseOneCoinAlert) {
    auto isCoinAlert = [&] {
        const auto& texts = alert->messages.messages;
        return alert->showing() && std::find(texts.begin(), texts.end(), alert->currentText()) != texts.end();
    };
    scene.score->coinsCollected = 49;
    Frames(1);
    EXPECT_FALSE(alert->showing());
    scene.score->coinsCollected = 50;
    Frames(1);
    EXPECT_TRUE(isCoinAlert());
    UntilBannerFree();
    Frames(120);  // still 50 coins: nothing more
    EXPECT_FALSE(alert->showing());
    scene.score->coinsCollected = 100;
    Frames(1);
    EXPECT_TRUE(isCoinAlert());
}

TEST_F(CityScene, LevelChangesOnceAt15AndArrivalWelcomesAndMovesToTheNextName) {
    At(30);
    Frames(11 * 60);  // more than ten seconds since the run began
    ASSERT_EQ(scene.track->level, 0);
    At(16);
    EXPECT_EQ(scene.track->level, 0);
    At(15);
    EXPECT_EQ(scene.track->level, 1);
    EXPECT_TRUE(scene.pacing->spawnBoss);
    EXPECT_EQ(scene.pacing->nextObMin, 5);
    EXPECT_EQ(scene.pacing->nextObMax, 9);
    Frames(120);  // the distance holds at 15 for a while: no second change
    EXPECT_EQ(scene.track->level, 1);

    UntilBannerFree();
    At(0);
    EXPECT_EQ(alert->currentText(), "Welcome to " + names[0] + "!");
    EXPECT_FLOAT_EQ(cities->distanceToNextCity, 150);
    EXPECT_EQ(cities->nextCity, 1);
    UntilBannerFree();
    At(100);
    EXPECT_EQ(alert->currentText(), names[1] + " in 100km");
}

TEST_F(CityScene, KeyBChangesTheLevelInACycleAndTheNamesStartAgainAfterTheLast) {
    std::vector<int> levels;
    for (int i = 0; i < 4; ++i) {
        scene.world.input().PressKey("b");
        Frames(1);
        scene.world.input().ReleaseKey("b");
        levels.push_back(scene.track->level);
        if (i == 1) {
            // Twice in a row: one boss pending, the spacing narrowed by two.
            EXPECT_TRUE(scene.pacing->spawnBoss);
            EXPECT_EQ(scene.pacing->nextObMin, 4);
            EXPECT_EQ(scene.pacing->nextObMax, 8);
        }
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 0, 1}));

    cities->nextCity = static_cast<int>(names.size());
    At(100);
    EXPECT_EQ(alert->currentText(), names[0] + " in 100km");
}

// The banner speaks the player's language: city announcements, the welcome and the coin alerts.
TEST_F(CityScene, TheBannerSpeaksThePlayersLanguage) {
    AddTextTable(scene.world);
    TextTable* table = TextTable::instance(scene.world).get();
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(table->SetLanguage(15));  // German
    At(100);
    EXPECT_EQ(alert->currentText(), names[0] + " in 100km");
    UntilBannerFree();
    At(0);
    EXPECT_EQ(alert->currentText(), "Willkommen in " + names[0] + "!");
    UntilBannerFree();
    ASSERT_TRUE(table->SetLanguage(22));  // Japanese
    scene.score->coinsCollected = 50;
    Frames(1);
    const std::vector<std::string> lines = {"バイトラッシュ！", "その調子！", "コイン連続！", "止まらない！"};
    EXPECT_NE(std::find(lines.begin(), lines.end(), alert->currentText()), lines.end()) << alert->currentText();
}

}  // namespace
}  // namespace qv::testing
