// The reward chest: countdown texts, readiness on the device clock across restarts, a clock set
// back, garbage in "LastTime", and 500 Bytes only for a video watched to the end.

#include "progress/cooldown_timer.h"
#include "tests/game/economy_fixture.h"

namespace qv::testing {
namespace {

constexpr uint64_t kSecond = DeviceClock::kTicksPerSecond;
constexpr uint64_t kHour = 3600 * kSecond;
// Some afternoon in year 2026, in ticks since year 1.
constexpr uint64_t kAfternoon = 639'000'000'000'000'000ull;

// Seconds are rounded after hours and minutes are split off, with no carry: 3725.6 is 1 hour, 2
// minutes and 5.6 seconds, shown as 06, while 59.7 shows as 60 and not as a new minute.
TEST(RewardChestText, HoursAndMinutesTruncateSecondsRound) {
    const std::pair<float, const char*> cases[] = {
        {3725.6f, "1:02:06"}, {59.7f, "0:00:60"}, {59.4f, "0:00:59"}, {0.2f, "0:00:00"},
        {14399.0f, "3:59:59"}, {10800.0f, "3:00:00"}, {36000.0f, "10:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(CooldownTimer::CountdownText(seconds), text) << seconds;
}

// The whole text must be digits: a leading space, a sign or trailing letters give 0, not a partial
// number. The largest 64-bit value is still read, and anything beyond it gives 0 instead of
// wrapping.
TEST(RewardChestText, LastTimeReadsDigitsOnlyAndAnythingElseAsZero) {
    const std::pair<const char*, uint64_t> cases[] = {
        {"639000000000000000", 639000000000000000ull}, {"", 0}, {"soon", 0}, {"12abc", 0}, {"-5", 0},
        {" 12", 0}, {"99999999999999999999999", 0}, {"18446744073709551615", UINT64_MAX},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(CooldownTimer::ReadLastTime(text), value) << text;
}

// Time stands still unless a test changes now. The pointers are null until BuildChest fills them,
// and they refer to components that belong to the world.
class ChestScene : public EconomyScene {
public:
    uint64_t now = kAfternoon;
    CooldownTimer* chest = nullptr;
    Button* button = nullptr;
    Text* text = nullptr;

    // Saved values must be in the store before this call, since the frame at its end already sets
    // the button and text from them. The clock source reads now through this, so later changes to
    // now count from the next reading. The default wait is 14,400,000 ms, four hours.
    void BuildChest(float msToWait = 4 * 3600 * 1000.0f, EconomyOptions options = {}) {
        world.clock().SetSource([this] { return now; });
        Build(options);
        world.Create(Template{"Chest", [&](GameObject& root) {
                         button = &root.AddComponent<Button>();
                         chest = &root.AddComponent<CooldownTimer>();
                         chest->msToWait = msToWait;
                         text = &root.world().CreateObject("Timer", &root).AddComponent<Text>();
                         // A placeholder the chest itself would not show, so a test can tell that
                         // the text was really updated.
                         text->text = "as set up";
                         chest->chestTimerText = text;
                     }},
                     {}, Quat::Identity());
        Frame();
    }
};

TEST(RewardChest, FreshInstallIsReadyAndAWatchedVideoPays500Once) {
    ChestScene scene;
    scene.BuildChest();
    EXPECT_EQ(scene.text->text, "Ready!");
    EXPECT_TRUE(scene.button->interactable);
    scene.chest->OnRewardedVideoButtonClicked();
    EXPECT_FALSE(scene.button->interactable);
    // The wait starts at the click, not at the end of the video: the time is saved before any
    // coins arrive.
    EXPECT_EQ(scene.store().GetString(key::kLastTime), std::to_string(kAfternoon));
    EXPECT_EQ(scene.ui->intcCoins, 0) << "paid when the video's answer arrives";
    scene.Frame();
    EXPECT_EQ(scene.ui->intcCoins, 500);
    EXPECT_EQ(scene.store().GetInt(key::kCoins), 500);
    EXPECT_EQ(scene.ads().rewardedVideosShown, 1);
    EXPECT_EQ(scene.text->text, "4:00:00");
}

TEST(RewardChest, VideoClosedEarlyOrMissingPaysNothingAndTheWaitRunsAllTheSame) {
    for (AdScript script : {AdScript::Skip, AdScript::None}) {
        ChestScene scene;
        EconomyOptions options;
        options.services.ads = script;
        scene.BuildChest(4 * 3600 * 1000.0f, options);
        scene.chest->OnRewardedVideoButtonClicked();
        // Several frames leave time for an answer to arrive, so zero coins does not just mean it
        // is still pending.
        scene.Frame(3);
        EXPECT_EQ(scene.store().GetInt(key::kCoins), 0);
        EXPECT_FALSE(scene.button->interactable);
    }
}

TEST(RewardChest, RestartAnHourLaterCountsDownAndReopensAfterFourHours) {
    ChestScene scene;
    // One of the four hours has passed, leaving 3:00:00. Three hours less a second later 0:00:01
    // is left, then exactly zero, which still counts as waiting; one more millisecond opens the
    // chest.
    scene.store().SetString(key::kLastTime, std::to_string(kAfternoon - kHour));
    scene.BuildChest();
    EXPECT_FALSE(scene.button->interactable);
    EXPECT_EQ(scene.text->text, "3:00:00");
    scene.now += kHour * 3 - kSecond;
    scene.Frame();
    EXPECT_EQ(scene.text->text, "0:00:01");
    EXPECT_FALSE(scene.button->interactable);
    scene.now += kSecond;
    scene.Frame();
    EXPECT_FALSE(scene.button->interactable) << "at exactly zero left the chest is not yet ready";
    scene.now += kSecond / 1000;
    scene.Frame();
    EXPECT_TRUE(scene.button->interactable);
    EXPECT_EQ(scene.text->text, "Ready!");
}

TEST(RewardChest, ClockSetBackBeforeTheOpeningMakesTheChestReady) {
    ChestScene scene;
    // The saved opening lies an hour ahead of the clock. Waiting for it would keep the chest shut
    // for five hours, so a time in the future counts as ready.
    scene.store().SetString(key::kLastTime, std::to_string(kAfternoon + kHour));
    scene.BuildChest();
    EXPECT_TRUE(scene.button->interactable);
    EXPECT_EQ(scene.text->text, "Ready!");
}

TEST(RewardChest, GarbageLastTimeCountsAsZero) {
    for (const char* garbage : {"tomorrow", "12:30", "-1"}) {
        ChestScene scene;
        // Read as zero, the last opening lies at tick 0, so far more than four hours have passed.
        scene.store().SetString(key::kLastTime, garbage);
        scene.BuildChest();
        EXPECT_TRUE(scene.button->interactable) << garbage;
    }
    ChestScene scene;
    scene.store().SetInt(key::kLastTime, 7);  // a number where digits were expected
    scene.BuildChest();
    EXPECT_TRUE(scene.button->interactable);
}

TEST(RewardChest, ZeroWaitReopensOnceOneWholeMillisecondPassed) {
    ChestScene scene;
    scene.BuildChest(0);
    scene.chest->OnRewardedVideoButtonClicked();
    // Elapsed time counts in whole milliseconds of 10,000 ticks and must exceed the wait. 9999
    // ticks count as 0, which is not more than 0; the next tick makes it 1.
    scene.now += 9999;  // under one millisecond
    scene.Frame();
    EXPECT_FALSE(scene.button->interactable);
    scene.now += 1;
    scene.Frame();
    EXPECT_TRUE(scene.button->interactable);
}

TEST(RewardChest, VideoAnswerAfterTheSceneChangedIsStillPaid) {
    ChestScene scene;
    scene.store().SetInt(key::kCoins, 20);
    scene.BuildChest();
    scene.chest->OnRewardedVideoButtonClicked();
    // No frame runs between the click and the scene change, so the answer is still due when the
    // chest's scene goes. The 500 must reach the store without the chest: 20 + 500 = 520.
    scene.world.LoadSceneNow(2);
    scene.Frame();
    EXPECT_EQ(scene.store().GetInt(key::kCoins), 520);
}

}  // namespace
}  // namespace qv::testing
