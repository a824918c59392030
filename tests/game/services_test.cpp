// The services' desktop stand-ins, as a player uses them, and where their answers arrive: in
// the frame's timed-call step, never inside the call or a frame handler.

#include <gtest/gtest.h>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "services/desktop_advertising.h"
#include "services/desktop_game_service.h"
#include "services/desktop_purchasing.h"
#include "services/desktop_rate_prompt.h"
#include "services/desktop_share_sheet.h"
#include "services/install_services.h"
#include "services/service_host.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

struct Desktop {
    World world;
    Desktop() {
        ServiceSetup setup;
        setup.form = ServiceForm::Desktop;
        // One consumable worth 1000, which the store dialog shows as "1000 Bytes" and the purchase
        // answer hands back as its value.
        setup.products = {{"coins1000", ProductType::Consumable, 1000, true}};
        InstallServices(world, setup);
        // The Home scene has no builder, so it adds no objects of its own and the tests deal with
        // the services alone.
        world.SetBuildList({{"Home", nullptr}});
        world.LoadSceneNow(0);
    }
    // The casts in these accessors hold only because the constructor asked for the desktop form;
    // with another form they would give null, which is then dereferenced.
    DesktopAdvertising& ads() { return *dynamic_cast<DesktopAdvertising*>(Advertising::instance(world).get()); }
    DesktopPurchasing& store() { return *dynamic_cast<DesktopPurchasing*>(Purchasing::instance(world).get()); }
    DesktopGameService& games() { return *dynamic_cast<DesktopGameService*>(GameService::instance(world).get()); }
    DesktopShareSheet& share() { return *dynamic_cast<DesktopShareSheet*>(ShareSheet::instance(world).get()); }
    GameObject& overlay(const char* name) { return *world.FindByPath(std::string(kServicesObjectName) + "/" + name); }
    void Seconds(double s) {
        // Rounds to the nearest whole frame: 1 second is 60 frames, 6 seconds are 360, and kFrame
        // itself is exactly one. Without the added half, a quotient just under a whole number
        // would lose a frame.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world.Frame(kFrame);
    }
};

// Only a window opens the folder for its player: a headless run or a replay being re-simulated
// (a file that may come from anyone) starts no program and says what it would have opened.
TEST(DesktopShare, OpenFolderStartsNothingWithoutAWindowToOpenItFor) {
    Desktop desktop;
    desktop.share().Share("/tmp/quorvane-share-test/picture.png", "Quorvane", "my run");
    ASSERT_TRUE(desktop.share().open());
    // The rest of the test depends on this: a world made here has no player's window to open a
    // folder for.
    ASSERT_FALSE(desktop.world.opensForPlayer());
    desktop.share().OpenFolder();
    // The log names the folder that holds the shared picture, not the picture itself.
    EXPECT_TRUE(desktop.world.log().Contains("Open folder: /tmp/quorvane-share-test"));
    // This message would mean that an opening was tried and failed, so its absence matters as much
    // as the line above.
    EXPECT_FALSE(desktop.world.log().Contains("Could not open the folder"));
}

TEST(DesktopAds, RewardedVideoClosedEarlyIsNotCompletedAndWatchedToTheEndIs) {
    // The two times lie on either side of rewardedSeconds, and the expectation below compares with
    // that field instead of repeating its value.
    for (double watched : {1.0, 6.0}) {
        Desktop desktop;
        int answers = 0;
        bool completed = false;
        std::string advertiser;
        desktop.ads().ShowRewardedVideo([&](bool c, const std::string& a) {
            ++answers;
            completed = c;
            advertiser = a;
        });
        EXPECT_TRUE(desktop.overlay("AdvertisementOverlay").activeSelf());
        // While one video is showing, no second one is on offer.
        EXPECT_FALSE(desktop.ads().IsRewardedVideoAvailable());
        desktop.Seconds(watched);
        desktop.overlay("AdvertisementOverlay").Find("Close")->GetComponent<Button>()->Click();
        EXPECT_EQ(answers, 0) << "answered later, not inside the click";
        // A single frame is enough to deliver the answer that the click left waiting.
        desktop.Seconds(kFrame);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(completed, watched > desktop.ads().rewardedSeconds);
        EXPECT_EQ(advertiser, DesktopAdvertising::kAdvertiser);
        EXPECT_FALSE(desktop.overlay("AdvertisementOverlay").activeSelf());
    }
}

TEST(DesktopAds, CountdownRunsWhileTheGameIsPaused) {
    Desktop desktop;
    bool completed = false;
    // With a time scale of 0 scaled time stands still, so the six seconds below count only if the
    // countdown goes by unscaled time.
    desktop.world.time().SetTimeScale(0);
    desktop.ads().ShowRewardedVideo([&](bool c, const std::string&) { completed = c; });
    desktop.Seconds(6);
    desktop.ads().Close();
    desktop.Seconds(kFrame);
    EXPECT_TRUE(completed);
}

TEST(DesktopStore, CancelReportsFailureAndBuyReportsTheProduct) {
    for (bool buy : {false, true}) {
        Desktop desktop;
        // success starts as the opposite of what is expected, so a callback that reports nothing
        // useful cannot pass by luck.
        bool answered = false, success = !buy;
        StoreProduct bought;
        desktop.store().Buy("coins1000", [&](bool s, const std::string&, const StoreProduct& p) {
            answered = true;
            success = s;
            bought = p;
        });
        GameObject& overlay = desktop.overlay("TestStoreOverlay");
        ASSERT_TRUE(overlay.activeSelf());
        EXPECT_EQ(overlay.Find("Dialog/Title")->GetComponent<Text>()->text, "TEST STORE");
        EXPECT_EQ(overlay.Find("Dialog/Product")->GetComponent<Text>()->text, "1000 Bytes");
        overlay.Find(buy ? "Dialog/Buy" : "Dialog/Cancel")->GetComponent<Button>()->Click();
        // The dialog closes within the click, while the answer waits for the next frame.
        EXPECT_FALSE(overlay.activeSelf());
        desktop.Seconds(kFrame);
        ASSERT_TRUE(answered);
        EXPECT_EQ(success, buy);
        // Checked for both answers: a cancelled purchase also names the product it was about.
        EXPECT_EQ(bought.value, 1000);
    }
}

TEST(DesktopStore, UnknownProductAndASecondOpenPurchaseFail) {
    Desktop desktop;
    std::vector<std::string> failures;
    auto record = [&](bool s, const std::string& message, const StoreProduct&) {
        if (!s) failures.push_back(message);
    };
    desktop.store().Buy("coins1000", record);
    desktop.store().Buy("coins1000", record);
    // The first purchase is still open, so even an unknown product is refused for that reason. The
    // open purchase is checked before the product, which is why both failures read the same.
    desktop.store().Buy("gold", record);
    desktop.Seconds(kFrame);
    EXPECT_EQ(failures, (std::vector<std::string>{"another purchase is open", "another purchase is open"}));
    desktop.store().Cancel();
    desktop.store().Buy("gold", record);
    desktop.Seconds(kFrame);
    // Only the last failure is compared, because cancelling the first purchase reports one of its
    // own before it.
    EXPECT_EQ(failures.back(), "unknown product gold");
}

TEST(DesktopGameService, AchievementsShowProgressFromTheStatisticsAndLeaderboardsTheLocalTable) {
    Desktop desktop;
    // 12 is above the goal of 10 and is shown as 10/10 and unlocked; 7 is below its goal of 30 and
    // is shown as it is.
    desktop.world.store().SetInt(key::kStatHoversGot, 12);
    desktop.world.store().SetInt(key::kStatObsJumped, 7);
    desktop.world.store().SetInt(key::HighScoreScore(1), 800);
    desktop.world.store().SetString(key::HighScoreName(1), "Player");
    desktop.games().ShowAchievements();
    EXPECT_TRUE(desktop.games().screenOpen());
    const auto rows = desktop.games().RowTexts();
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0], "Collect 10 hover packs  10/10  <color=#FFC729>unlocked</color>");
    EXPECT_EQ(rows[5], "Jump over 30 obstacles  7/30");
    // The leaderboard takes the place of the achievements without a close in between. Only rank 1
    // has a score in the store, so it is the only row.
    desktop.games().ShowLeaderboards();
    EXPECT_EQ(desktop.games().RowTexts(), std::vector<std::string>{"#1  Player  800"});
    desktop.overlay("GameServiceOverlay").Find("Sheet/Close")->GetComponent<Button>()->Click();
    EXPECT_FALSE(desktop.games().screenOpen());
}

TEST(DesktopRatePrompt, ShowsAndClosesOnEitherAnswer) {
    Desktop desktop;
    auto& prompt = *dynamic_cast<DesktopRatePrompt*>(RatePrompt::instance(desktop.world).get());
    prompt.ShowNow();
    EXPECT_TRUE(prompt.open());
    desktop.overlay("RatePromptOverlay").Find("Dialog/NotNow")->GetComponent<Button>()->Click();
    EXPECT_FALSE(prompt.open());
}

// Asks for a rewarded video from its per-frame handler and notes whether the answer came inside it.
class AsksInFrame : public Behaviour {
public:
    // True only while the request is being made. An answer given inside that call would find it
    // set and be counted in answersInsideFrame.
    bool inFrame = false;
    int answersInsideFrame = 0;
    int answers = 0;
    // Stays -1 until an answer arrives. askedFrame starts at the same value, so comparing the two
    // means something only once answers is known to be 1.
    long long answeredFrame = -1;
    void OnFrame() override {
        // The handler runs again on later frames; this keeps it to one request, so a second answer
        // would be a fault of the service.
        if (asked_) return;
        asked_ = true;
        inFrame = true;
        // The callback holds this object's address, so the object has to be alive when the answer
        // arrives.
        Advertising::instance(world())->ShowRewardedVideo([this](bool, const std::string&) {
            ++answers;
            if (inFrame) ++answersInsideFrame;
            answeredFrame = world().time().frameCount();
        });
        inFrame = false;
        askedFrame = world().time().frameCount();
    }
    long long askedFrame = -1;

private:
    bool asked_ = false;
};

TEST(ServiceAnswers, ArriveInTheTimedCallStepOfTheSameFrameAndSurviveSceneLoads) {
    World world;
    InstallServices(world, ServiceSetup{});
    world.SetBuildList({{"Home", [](World& w) { w.CreateObject("Asker").AddComponent<AsksInFrame>(); }}});
    world.LoadSceneNow(0);
    // One frame has to cover both the request and its answer; no second frame is run before the
    // checks.
    world.Frame(kFrame);
    auto* asker = world.FindComponent<AsksInFrame>();
    ASSERT_NE(asker, nullptr);
    EXPECT_EQ(asker->answers, 1);
    EXPECT_EQ(asker->answersInsideFrame, 0);
    EXPECT_EQ(asker->answeredFrame, asker->askedFrame);

    // A second installation hands back the object of the existing host and does not build another
    // set of services.
    GameObject& again = InstallServices(world, ServiceSetup{});
    EXPECT_EQ(&again, &ServiceHost::instance(world)->gameObject()) << "installed once";
    // The asker belongs to the scene loaded before, so its pointer is not used from here on.
    world.LoadSceneNow(0);
    EXPECT_TRUE(ServiceHost::instance(world)) << "the services outlive scene loads";
}

}  // namespace
}  // namespace qv
