// Missions: first-run values, progress from the baseline ("18/30"), collecting, a new draw in
// one slot ("173"), garbage in "CurrentMissions", and no service screen opened by itself.

#include "content/progress/mission_catalogue.h"
#include "progress/mission_controller.h"
#include "progress/missions_list.h"
#include "tests/game/economy_fixture.h"

namespace qv::testing {
namespace {

// Builds a bare missions panel on the economy fixture and checks it through the store and the
// texts of its slots. Tests seed the store first, then call BuildMissions and then Open, since
// opening is what reads the stored values. CurrentMissions holds one digit per slot, an index into
// the catalogue, and MissionState holds the statistic's value from which that slot counts.
// Progress is the statistic minus this baseline, capped at the requirement. The vectors of widgets
// are all indexed by slot.
class MissionsScene : public EconomyScene {
public:
    MissionsList* list = nullptr;
    std::vector<MissionController*> slots;
    std::vector<GameObject*> collect;
    std::vector<Text*> progress;
    std::vector<Text*> names;
    GameObject* panel = nullptr;

    // The panel starts hidden, as in the menu; Open shows it, which refreshes the slots.
    void BuildMissions(std::vector<MissionData> catalogue = MissionCatalogue()) {
        Build();
        // The template is good for one build only: the catalogue is moved out of the lambda's
        // reach and each row appends to the vectors. The lambda also captures locals by reference,
        // so it must not outlive this call.
        world.Create(Template{"MissionsPanel", [&](GameObject& root) {
                         list = &root.AddComponent<MissionsList>();
                         list->missions = std::move(catalogue);
                         for (int slot = 0; slot < 3; ++slot) {
                             GameObject& row = root.world().CreateObject("Slot" + std::to_string(slot), &root);
                             auto& c = row.AddComponent<MissionController>();
                             c.missionNumber = slot;
                             names.push_back(&root.world().CreateObject("Name", &row).AddComponent<Text>());
                             progress.push_back(&root.world().CreateObject("Progress", &row).AddComponent<Text>());
                             collect.push_back(&root.world().CreateObject("Collect", &row));
                             c.missionName = names.back();
                             c.sliderProgressText = progress.back();
                             c.completeButton = collect.back();
                             slots.push_back(&c);
                             list->missionHolders.emplace_back(c);
                         }
                         // Hidden only after the rows are wired, so the first Open finds each
                         // controller with its number and widgets set.
                         root.SetActive(false);
                     }},
                     {}, Quat::Identity());
        panel = world.FindByPath("MissionsPanel");
    }
    void Open() {
        // Switching off first makes Open work as a refresh on a panel that is already open, where
        // switching on alone would change nothing.
        panel->SetActive(false);
        panel->SetActive(true);
    }
};

// A mission on the jump statistic with a fixed reward of 250, so the coin sums in the tests can be
// worked out by hand.
MissionData JumpMission(int required) {
    MissionData m;
    m.missionName = "Jumper";
    m.missionAmountReq = required;
    m.missionRewardAmount = 250;
    m.statToTrack = std::string(key::kStatObsJumped);
    return m;
}

TEST(Missions, FreshInstallWritesFirstRunValuesAndShowsRecordsOneTwoThree) {
    MissionsScene scene;
    scene.store().SetInt(key::kStatObsJumped, 4);
    scene.BuildMissions();
    EXPECT_FALSE(scene.store().HasKey(key::kCurrentMissions)) << "nothing before the panel is created";
    scene.Open();
    EXPECT_EQ(scene.store().GetString(key::kCurrentMissions), "123");
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(scene.store().HasKey(key::MissionState(slot)));
        // The digits "123" are indexes counted from zero, so slot 0 shows record 1 and record 0 is
        // not among the first three.
        EXPECT_EQ(scene.names[slot]->text, MissionCatalogue()[slot + 1].missionName);
    }
    EXPECT_EQ(scene.progress[0]->text, "4/10") << "counted from the start of the statistics";
}

TEST(Missions, CatalogueHasFourToTenRecordsOnTheSixStatistics) {
    const auto catalogue = MissionCatalogue();
    EXPECT_GE(catalogue.size(), MissionsList::kMinMissions);
    EXPECT_LE(catalogue.size(), MissionsList::kMaxMissions);
    for (const MissionData& m : catalogue) {
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(m.statToTrack.rfind("Stat_", 0), 0u) << m.missionName;
        EXPECT_GT(m.missionAmountReq, 0);
        EXPECT_GT(m.missionRewardAmount, 0);
    }
}

TEST(Missions, ProgressCountsFromTheBaselineAndCollectingPaysOnce) {
    MissionsScene scene;
    scene.store().SetString(key::kCurrentMissions, "000");
    scene.store().SetInt(key::MissionState(0), 12);
    scene.store().SetInt(key::kStatObsJumped, 30);
    scene.store().SetInt(key::kCoins, 100);
    // Four equal records make the later random draw harmless: whichever is drawn, the requirement
    // is 30 again. The first reading is 30 - 12 = 18.
    scene.BuildMissions({JumpMission(30), JumpMission(30), JumpMission(30), JumpMission(30)});
    scene.Open();
    EXPECT_EQ(scene.progress[0]->text, "18/30");
    EXPECT_FALSE(scene.collect[0]->activeSelf());
    // 42 - 12 = 30 meets the requirement exactly, which is enough to show the collect button.
    scene.store().SetInt(key::kStatObsJumped, 42);
    scene.Open();
    EXPECT_EQ(scene.progress[0]->text, "30/30");
    ASSERT_TRUE(scene.collect[0]->activeSelf());
    scene.slots[0]->CollectReward();
    // 100 coins plus the reward of 250.
    EXPECT_EQ(scene.store().GetInt(key::kCoins), 350);
    scene.slots[0]->CollectReward();
    EXPECT_EQ(scene.store().GetInt(key::kCoins), 350) << "a second press pays nothing";
    // The new mission's baseline is written with it: no moment shows the whole statistic.
    EXPECT_EQ(scene.store().GetInt(key::MissionState(0)), 42);
    EXPECT_EQ(scene.progress[0]->text, "0/30");
    EXPECT_FALSE(scene.collect[0]->activeSelf());
    // Runs past the 2 s timed call that follows collecting; it must not move the baseline or bring
    // the button back.
    scene.Seconds(2.2);
    EXPECT_EQ(scene.store().GetInt(key::MissionState(0)), 42);
    EXPECT_EQ(scene.progress[0]->text, "0/30");
    EXPECT_FALSE(scene.collect[0]->activeSelf());
}

TEST(Missions, LeavingTheSceneRightAfterCollectingLeavesNothingToCollectAgain) {
    MissionsScene first;
    first.store().SetString(key::kCurrentMissions, "000");
    first.store().SetInt(key::kStatObsJumped, 40);
    first.BuildMissions({JumpMission(30), JumpMission(30), JumpMission(30), JumpMission(30)});
    first.Open();
    ASSERT_TRUE(first.collect[0]->activeSelf());
    first.slots[0]->CollectReward();
    const int paid = first.store().GetInt(key::kCoins);
    EXPECT_EQ(paid, 250);
    // The scene goes before the 2 s timed call; the next one starts from the same store.
    MissionsScene next;
    // The new scene has a store of its own, so what the first one saved is carried over by hand.
    // The first world gets no more frames, so its timed call never runs.
    next.store().SetString(key::kCurrentMissions, first.store().GetString(key::kCurrentMissions));
    next.store().SetInt(key::MissionState(0), first.store().GetInt(key::MissionState(0)));
    next.store().SetInt(key::kStatObsJumped, 40);
    next.store().SetInt(key::kCoins, paid);
    next.BuildMissions({JumpMission(30), JumpMission(30), JumpMission(30), JumpMission(30)});
    next.Open();
    // The baseline carried over is 40 and so is the statistic, which leaves 0 to show.
    EXPECT_EQ(next.progress[0]->text, "0/30");
    EXPECT_FALSE(next.collect[0]->activeSelf());
    next.slots[0]->CollectReward();
    EXPECT_EQ(next.store().GetInt(key::kCoins), paid) << "no new progress, no new pay";
}

TEST(Missions, ProgressPastTheRequirementShowsTheRequirement) {
    MissionsScene scene;
    scene.store().SetString(key::kCurrentMissions, "000");
    // No baseline is stored, so it counts as 0 and the progress is 6 of 5, shown as "5/5".
    scene.store().SetInt(key::kStatObsJumped, 6);
    scene.BuildMissions({JumpMission(5), JumpMission(5), JumpMission(5), JumpMission(5)});
    scene.Open();
    EXPECT_EQ(scene.progress[0]->text, "5/5");
    EXPECT_TRUE(scene.collect[0]->activeSelf());
}

TEST(Missions, NewDrawReplacesOnlyItsSlotsDigit) {
    MissionsScene scene;
    scene.store().SetString(key::kCurrentMissions, "123");
    scene.BuildMissions();
    scene.Open();
    // The draws are random, so twenty of them are tried; the text is read again before each, as
    // the middle digit may have changed.
    for (int i = 0; i < 20; ++i) {
        const std::string before = scene.store().GetString(key::kCurrentMissions);
        scene.slots[1]->GenerateNewMission();
        const std::string after = scene.store().GetString(key::kCurrentMissions);
        ASSERT_EQ(after.size(), 3u);
        EXPECT_EQ(after[0], before[0]);
        EXPECT_EQ(after[2], before[2]);
        EXPECT_LT(after[1] - '0', static_cast<int>(MissionCatalogue().size()));
    }
    // A seed whose first draw over the eight missions is 7: "123" becomes "173".
    uint64_t seed = 1;
    while (Random(seed).IntInclusive(0, 7) != 7) ++seed;
    // Nothing may draw a random number between this and GenerateNewMission, as the search above
    // looked only at the first number after seeding.
    scene.world.random().Seed(seed);
    // Puts back the known text, since the draws above have left some other digit in the middle.
    scene.store().SetString(key::kCurrentMissions, "123");
    scene.slots[1]->GenerateNewMission();
    EXPECT_EQ(scene.store().GetString(key::kCurrentMissions), "173");
    EXPECT_EQ(scene.names[1]->text, MissionCatalogue()[7].missionName);
}

TEST(Missions, GarbageMissionTextShowsMissingDataAndANewDrawMendsItsSlot) {
    // The flags say, slot by slot, whether the text gives no usable record there.
    struct Case {
        const char* text;
        std::vector<bool> missing;
    };
    // A slot fails when its character is absent, is not a digit or points past the catalogue. It
    // fails alone: "1a3" loses only its middle slot, and "12" only the last.
    const Case cases[] = {
        {"12", {false, false, true}}, {"", {true, true, true}}, {"1a3", {false, true, false}},
        {"x9-", {true, true, true}},  // 9 is past the eight missions
    };
    for (const Case& c : cases) {
        MissionsScene scene;
        scene.store().SetString(key::kCurrentMissions, c.text);
        scene.BuildMissions();
        scene.Open();
        for (int slot = 0; slot < 3; ++slot) {
            const bool missing = scene.progress[slot]->text == "Missing Data/Missing Data";
            EXPECT_EQ(missing, c.missing[slot]) << "\"" << c.text << "\" slot " << slot;
            if (missing) {
                EXPECT_EQ(scene.names[slot]->text, "Missing Data");
                EXPECT_FALSE(scene.collect[slot]->activeSelf());
            }
        }
        scene.slots[2]->GenerateNewMission();
        const std::string mended = scene.store().GetString(key::kCurrentMissions);
        // A short text is filled up to three characters so that slot 2 has a place, while a longer
        // one would keep its length.
        ASSERT_EQ(mended.size(), std::max<size_t>(3, std::string(c.text).size())) << c.text;
        // Only the redrawn slot is checked; an index below zero would mean that its character is
        // still unusable.
        EXPECT_GE(MissionController::MissionIndexAt(mended, 2), 0) << mended;
    }
}

TEST(Missions, RefreshesOpenNoServiceScreenAndTheAchievementsButtonDoes) {
    MissionsScene scene;
    scene.BuildMissions();
    scene.Open();
    scene.list->ResetAllMissions();
    // Long enough for the timed call after a reset to run too, so a screen opened late would be
    // counted as well.
    scene.Seconds(2.5);
    EXPECT_EQ(scene.gameService().achievementScreens, 0);
    scene.list->OnAchievementsButtonClicked();
    EXPECT_EQ(scene.gameService().achievementScreens, 1);
}

TEST(Missions, ResetAllMissionsRedrawsEverySlotWithItsOwnBaseline) {
    MissionsScene scene;
    scene.store().SetInt(key::kStatObsJumped, 9);
    scene.store().SetString(key::kCurrentMissions, "000");
    scene.BuildMissions({JumpMission(5), JumpMission(5), JumpMission(5), JumpMission(5)});
    scene.Open();
    scene.list->ResetAllMissions();
    // No baseline was stored before, so the 9 in each slot comes from the redraw, which starts the
    // new mission at the statistic's present value.
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(scene.store().GetInt(key::MissionState(slot)), 9);
    // Just past the 2 s timed call, after which the baselines must still be the same.
    scene.Seconds(2.05);
    for (int slot = 0; slot < 3; ++slot) EXPECT_EQ(scene.store().GetInt(key::MissionState(slot)), 9);
}

}  // namespace
}  // namespace qv::testing
