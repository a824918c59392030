// The home screen: the splash, the bottom bar's panels, the settings pop-ups, the menu toggles,
// the score tabs, Escape, the character camera and the song choice, on the real menu scene.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "audio/audio_manager.h"
#include "common/saved_keys.h"
#include "home_fixture.h"
#include "platform/store.h"
#include "progress/store_confirmation.h"
#include "platform/ui_focus.h"
#include "screens/menu_escape.h"

namespace qv {
namespace {

using testing::HomeScene;
namespace hp = home_path;

// The panels that ShownOf compares in the bar and Escape tests. The splash and the settings
// pop-ups are left out, so they do not count there. A main panel missing from this list would stay
// open unnoticed in those checks.
const std::vector<std::string> kMainPanels = {hp::kHomePanel,      hp::kTopScorePanel, hp::kMissionsPanel,
                                              hp::kSettingsPanel,  hp::kCharacterPanel, hp::kStorePanel};

// Returns the subset of paths whose objects are active in the hierarchy, so an active child under
// a hidden parent counts as hidden. Being a set, it compares without regard to the order of paths.
// An unknown path fails the test inside At, which then answers for the home object instead.
std::set<std::string> ShownOf(HomeScene& scene, const std::vector<std::string>& paths) {
    std::set<std::string> shown;
    for (const std::string& path : paths)
        if (scene.Shown(path)) shown.insert(path);
    return shown;
}

TEST(HomeSplash, ClosesAfterThreeSecondsAndBringsTheHomePanel) {
    HomeScene scene;
    scene.Load();
    EXPECT_TRUE(scene.Shown(hp::kSplash));
    EXPECT_FALSE(scene.Shown(hp::kHomePanel)) << "the bar hides the home panel at start-up";
    // Load has already run one frame, so these 174 make 175, about 2.92 s. The 12 further frames
    // below bring it to 187, about 3.12 s, so the two checks stand on either side of the
    // three-second limit.
    scene.Frames(static_cast<int>(2.9 * 60));
    EXPECT_TRUE(scene.Shown(hp::kSplash));
    scene.Frames(12);
    EXPECT_FALSE(scene.Shown(hp::kSplash));
    EXPECT_EQ(ShownOf(scene, kMainPanels), std::set<std::string>{hp::kHomePanel});
    EXPECT_TRUE(scene.Shown(hp::kHomePanel + "/MissionBtn_HomeS"));
    EXPECT_TRUE(scene.Shown(hp::kHomePanel + "/CharacterPanel_S"));
}

TEST(HomeSplash, ATapClosesItAtOnce) {
    HomeScene scene;
    scene.Load();
    // The press runs a single frame, so the splash is gone long before its own time could have run
    // out.
    scene.CloseSplash();
    EXPECT_FALSE(scene.Shown(hp::kSplash));
    EXPECT_TRUE(scene.Shown(hp::kHomePanel));
}

TEST(HomeBottomBar, EachButtonLeavesExactlyOneMainPanelAndTheCharactersOverHome) {
    // What one press must leave: shown is the full set of visible main panels, and missionsButton
    // is the missions button's own active flag, whether or not the home panel around it is
    // visible.
    struct Case {
        int button;
        std::set<std::string> shown;
        bool missionsButton;
    };
    // The order matters. Button 4 leaves the missions button off, button 5 must find it still off,
    // and button 0 comes last to show that it returns. Button 4 is also the one case with two
    // panels, as the characters lie over the home panel.
    const Case cases[] = {
        {1, {hp::kTopScorePanel}, true},
        {2, {hp::kMissionsPanel}, true},
        {3, {hp::kStorePanel}, true},
        {4, {hp::kCharacterPanel, hp::kHomePanel}, false},
        {5, {hp::kSettingsPanel}, false},  // only the home button brings the missions button back
        {0, {hp::kHomePanel}, true},
    };
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    // In sequence, each from whatever the previous one left.
    for (const Case& c : cases) {
        SCOPED_TRACE(hp::kBarButtons[c.button]);
        scene.Press(hp::kBarButtons[c.button]);
        EXPECT_EQ(ShownOf(scene, kMainPanels), c.shown);
        // activeSelf rather than Shown: after button 1, for example, the home panel is hidden, so
        // the missions button is not visible, yet its own flag must still be on.
        EXPECT_EQ(scene.At(hp::kHomePanel + "/MissionBtn_HomeS").activeSelf(), c.missionsButton);
    }
}

TEST(HomeStore, ThePagesAndTheWarningSwitchAsTheBarAndTheWarningSay) {
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    BottomModified& bar = scene.bar();
    scene.Press(hp::kBarButtons[3]);
    EXPECT_TRUE(bar.inGameStorePanel->activeSelf());
    EXPECT_FALSE(bar.iapPanel->activeSelf());
    // A purchase with too few Bytes shows the warning, which leads to the packs.
    scene.ui().PurchaseShield();
    // PurchaseShield is called directly, without the item's button. The assertion stops the test
    // here if the warning is missing, since the next press needs a visible button inside it.
    ASSERT_TRUE(bar.warningCoins->activeSelf());
    scene.Press(hp::kStorePanel + "/LowCoinsWarning/GoShop");
    EXPECT_FALSE(bar.warningCoins->activeSelf());
    EXPECT_TRUE(bar.iapPanel->activeSelf());
    EXPECT_FALSE(bar.inGameStorePanel->activeSelf());
    // The bar's store button opens the item page again and hides the warning.
    bar.warningCoins->SetActive(true);
    // The packs page is open and the warning has just been forced on, so this press has both to
    // undo. Without forcing it, the warning would already be hidden and its check would prove
    // nothing.
    scene.Press(hp::kBarButtons[3]);
    EXPECT_TRUE(bar.inGameStorePanel->activeSelf());
    EXPECT_FALSE(bar.warningCoins->activeSelf());
}

// The item page shows every stock, the magnets' too, and follows a purchase at once.
TEST(HomeStore, TheItemPageShowsHowManyOfEachThePlayerHolds) {
    HomeScene scene;
    // The stocks are written before Load, so the scene is built on them. Shield and jet pack are
    // left unset and must read as 0.
    scene.world.store().SetInt(key::kMagnet, 4);
    scene.world.store().SetInt(key::kRevives, 2);
    scene.world.store().SetInt(key::kCoins, 3000);
    scene.Load();
    scene.CloseSplash();
    scene.Press(hp::kBarButtons[3]);
    const std::string items = hp::kStorePanel + "/ItemStore/";
    EXPECT_EQ(scene.TextOf(items + "MagnetCount"), "in stock: 4");
    EXPECT_EQ(scene.TextOf(items + "ShieldCount"), "in stock: 0");
    EXPECT_EQ(scene.TextOf(items + "JetPackCount"), "in stock: 0");
    EXPECT_EQ(scene.TextOf(items + "ReviveCount"), "in stock: 2");
    EXPECT_TRUE(scene.Shown(items + "MagnetCount"));
    scene.ui().PurchaseJetPack();
    // A direct call runs no frame, unlike Press, so the count gets one here to follow the
    // purchase. One purchase takes the jet packs from 0 to 5.
    scene.Frames(1);
    EXPECT_EQ(scene.TextOf(items + "JetPackCount"), "in stock: 5");
}

TEST(HomeStore, ThePageButtonSaysWhatItDoesAfterAVisitToThePacks) {
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    BottomModified& bar = scene.bar();
    const std::string swap = hp::kStorePanel + "/SwapStore";
    scene.Press(hp::kBarButtons[3]);
    EXPECT_EQ(scene.TextOf(swap), "Buy More Bytes");
    scene.Press(swap);
    // The packs must be open when the player leaves through the bar, or the return below would not
    // show that page and label are reset together. A label left at "Back" over the item page would
    // say the wrong thing about the next press.
    ASSERT_TRUE(bar.iapPanel->activeSelf());
    EXPECT_EQ(scene.TextOf(swap), "Back");
    // Away and back through the bar: the item page, and a button that leads to the packs.
    scene.Press(hp::kBarButtons[0]);
    scene.Press(hp::kBarButtons[3]);
    EXPECT_TRUE(bar.inGameStorePanel->activeSelf());
    EXPECT_EQ(scene.TextOf(swap), "Buy More Bytes");
    scene.Press(swap);
    EXPECT_TRUE(bar.iapPanel->activeSelf()) << "the first press shows the packs";
    EXPECT_FALSE(bar.inGameStorePanel->activeSelf());
}

TEST(HomeStore, AnItemTooDearShowsTheLowCoinsWarningThatLeadsToThePacks) {
    HomeScene scene;
    scene.world.store().SetInt(key::kCoins, 1500);
    scene.Load();
    scene.CloseSplash();
    BottomModified& bar = scene.bar();
    scene.Press(hp::kBarButtons[3]);
    // This goes through the item's own button, where a balance that is too low must lead to the
    // warning instead of the confirmation box. The balance is read again at the end to show that
    // the refused purchase took nothing.
    scene.Press(hp::kStorePanel + "/ItemStore/BuyShield");
    EXPECT_TRUE(bar.warningCoins->activeSelf()) << "5000 Bytes asked, 1500 held";
    EXPECT_FALSE(scene.Shown(hp::kStorePanel + "/ConfirmationBox"));
    scene.Press(hp::kStorePanel + "/LowCoinsWarning/GoShop");
    EXPECT_TRUE(bar.iapPanel->activeSelf());
    EXPECT_EQ(scene.TextOf(hp::kStorePanel + "/SwapStore"), "Back");
    EXPECT_EQ(scene.world.store().GetInt(key::kCoins), 1500);
}

TEST(HomeSettings, PopupsAreExclusiveAndCloseByTheirButtons) {
    struct Step {
        std::string press;
        std::string open;  // the one pop-up open after it, or empty
    };
    const std::string s = hp::kSettingsPanel;
    // Steps run in sequence on one scene. Two of them open a pop-up while another is still open,
    // Support over the privacy policy and the privacy policy over the music choice, and the
    // earlier one must close. Press asks that a button be active, not that it be uncovered, so the
    // buttons behind a pop-up can still be pressed.
    const Step steps[] = {
        {s + "/PrivacyPolicy", hp::kPrivacyPopup},
        {s + "/Support", hp::kSupportPopup},  // closes the privacy policy
        {hp::kSupportPopup + "/Close", ""},
        {s + "/MusicSelection", hp::kMusicPopup},
        {s + "/PrivacyPolicy", hp::kPrivacyPopup},
        {hp::kPrivacyPopup + "/Close", ""},
        {s + "/MusicSelection", hp::kMusicPopup},
        {hp::kMusicPopup + "/Close", ""},
    };
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    scene.Press(hp::kBarButtons[5]);
    const std::vector<std::string> popups = {hp::kPrivacyPopup, hp::kSupportPopup, hp::kMusicPopup};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.press);
        scene.Press(step.press);
        // An empty open means that no pop-up may be left, so the expected set stays empty.
        std::set<std::string> expected;
        if (!step.open.empty()) expected.insert(step.open);
        EXPECT_EQ(ShownOf(scene, popups), expected);
    }
}

TEST(HomeSettings, TheStayButtonsOpenTheMakersPagesThroughTheOpenerAndClose) {
    HomeScene scene;
    scene.Load();
    std::vector<std::string> opened;
    // The opener records the address and reports success, so the presses below reach this list
    // instead of a browser.
    scene.world.SetUrlOpener([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    scene.CloseSplash();
    scene.Press(hp::kBarButtons[5]);
    scene.Press(hp::kSettingsPanel + "/Support");
    scene.Press(hp::kSupportPopup + "/Stay");
    scene.Press(hp::kSettingsPanel + "/PrivacyPolicy");
    scene.Press(hp::kPrivacyPopup + "/Stay");
    // Comparing the whole list checks the order, support first, and also that each press opened
    // one page and no more.
    EXPECT_EQ(opened, (std::vector<std::string>{kSupportUrl, kPrivacyPolicyUrl}));
    EXPECT_FALSE(scene.Shown(hp::kSupportPopup));
    EXPECT_FALSE(scene.Shown(hp::kPrivacyPopup));
}

TEST(WorldOpenUrl, RefusesWhatIsNotAWebAddress) {
    World world;
    int opened = 0;
    // This opener counts its calls and would answer true each time. A false from OpenURL therefore
    // comes from its own check of the address, and a count of 0 shows that the refused ones did
    // not get as far as the opener.
    world.SetUrlOpener([&](const std::string&) { return ++opened > 0; });
    // In turn: nothing at all, a local file, something that reads as a command-line option, a
    // scheme with no host, a space inside the address, and a script scheme.
    for (const char* bad : {"", "file:///etc/passwd", "--help", "https://", "https://a b", "javascript:alert(1)"})
        EXPECT_FALSE(world.OpenURL(bad)) << bad;
    EXPECT_EQ(opened, 0);
    // Plain http passes too, with a path and a query, and reaches the opener once.
    EXPECT_TRUE(world.OpenURL("http://example.org/x?y=1"));
    EXPECT_EQ(opened, 1);
}

TEST(HomeMenuToggles, ShowTheMenusTheStateAndNumberAskFor) {
    struct Case {
        bool state;
        int menu;
        std::set<int> shown;
    };
    // With state false the number is ignored and menu 0 remains, even for 9. With state true the
    // numbered menu is shown, and number 1 keeps menu 0 on beside it.
    const Case cases[] = {{true, 4, {4}}, {true, 1, {0, 1}}, {true, 2, {2}},   {false, 0, {0}},
                          {false, 1, {0}}, {false, 4, {0}},   {false, 9, {0}}};
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    MenuScreens& ui = scene.menuScreens();
    GameObject& storeButton = scene.At(hp::kBarButtons[3]);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.state) + "," + std::to_string(c.menu));
        // Each case starts with all menus on and the store button and currentStore off. The
        // unwanted menus must then be switched off by the call, and the store pair must be
        // switched on by it for (true, 4). Without this reset a case could pass on what the
        // previous one left.
        for (const Ref<GameObject>& menu : ui.menus) menu->SetActive(true);
        storeButton.SetActive(false);
        StoreConfirmation::instance(scene.world)->currentStore = false;
        ui.MenuToggles(c.state, c.menu);
        std::set<int> shown;
        for (size_t i = 0; i < ui.menus.size(); ++i)
            if (ui.menus[i]->activeSelf()) shown.insert(static_cast<int>(i));
        EXPECT_EQ(shown, c.shown);
        const bool store = c.state && c.menu == 4;
        EXPECT_EQ(storeButton.activeSelf(), store) << "the bar's fourth button";
        EXPECT_EQ(StoreConfirmation::instance(scene.world)->currentStore, store);
    }
}

TEST(HomeMenuToggles, TheShopToggleOpensTheItemPageAndSpringsBack) {
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    Toggle* toggle = scene.At(hp::kHomePanel + "/ShopToggle").GetComponent<Toggle>();
    // The toggle works as a button: turning it on opens the store, and it must be off again a
    // frame later, ready to be turned on for the next visit.
    toggle->SetIsOn(true);
    scene.Frames(1);
    EXPECT_TRUE(scene.Shown(hp::kStorePanel));
    EXPECT_FALSE(scene.Shown(hp::kHomePanel));
    EXPECT_FALSE(toggle->isOn());
}

TEST(HomeTopScores, EachTabShowsItsContentAndTheServiceTabsOpenTheirScreens) {
    // The two counts are running totals over the whole test, not per press. Achievements goes to 1
    // in the first case and stays there, leaderboards goes to 1 in the second, and the local tab
    // adds to neither.
    struct Case {
        int region;
        const char* shown;
        int achievements, leaderboards;
        const char* line;
    };
    const Case cases[] = {{1, "AchievementsTab", 1, 0, "OnClicked Achivements"},
                          {2, "WorldTab", 1, 1, "OnClicked LeaderBoard"},
                          {0, "LocalScores", 1, 1, nullptr}};
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    EXPECT_TRUE(scene.world.log().Contains("Score Region set to 0")) << "start-up shows the local tab";
    scene.Press(hp::kBarButtons[1]);
    // Indexed by region, which is not the order of the cases: region 1, the first one pressed, is
    // "Achievements".
    const char* tabs[] = {"Local", "Achievements", "World"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.region);
        // Cleared before the press, so a line from start-up or from an earlier case cannot satisfy
        // the checks below. Start-up has already logged region 0, which the last case looks for
        // again.
        scene.world.log().Clear();
        scene.Press(hp::kTopScorePanel + "/ScoreTabs/" + tabs[c.region]);
        for (const char* content : {"LocalScores", "AchievementsTab", "WorldTab"})
            EXPECT_EQ(scene.Shown(hp::kTopScorePanel + "/" + content), std::string(content) == c.shown) << content;
        EXPECT_EQ(scene.gameService().achievementScreens, c.achievements);
        EXPECT_EQ(scene.gameService().leaderboardScreens, c.leaderboards);
        EXPECT_TRUE(scene.world.log().Contains("Score Region set to " + std::to_string(c.region)));
        if (c.line) {
            EXPECT_TRUE(scene.world.log().Contains(c.line));
        }
    }
}

TEST(HomeTopScores, TheTabIndicatorSlidesUnderTheChosenTab) {
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    scene.Press(hp::kBarButtons[1]);
    UIRect* indicator = scene.At(hp::kTopScorePanel + "/ScoreTabs/Indicator").GetComponent<UIRect>();
    // Half a second lets the indicator come to rest under the first tab before its position is
    // taken as the starting point.
    scene.Frames(30);
    const float left = indicator->offsetMin.x;
    scene.Press(hp::kTopScorePanel + "/ScoreTabs/World");
    // With the frame inside Press this is four frames after the click, early enough to catch the
    // indicator on its way.
    scene.Frames(3);
    const float midway = indicator->offsetMin.x;
    scene.Frames(30);
    const float right = indicator->offsetMin.x;
    EXPECT_LT(left, midway);
    EXPECT_LT(midway, right) << "moves over several frames, not at once";
    // From the first tab to the third is two steps of 0.3 * 1040 = 312, so 624 in all, give or
    // take 1.
    EXPECT_NEAR(right - left, 2 * 0.3f * 1040, 1);
}

TEST(HomeEscape, GoesBackOneLevelAtATime) {
    HomeScene scene;
    scene.Load();
    MenuEscape& escape = *scene.world.FindComponent<MenuEscape>();
    // Back answers true when it had something to close. The calls here go straight to the
    // component, one level each: the splash, then the pop-up, then the settings panel, until home
    // answers false.
    EXPECT_TRUE(escape.Back());
    EXPECT_FALSE(scene.Shown(hp::kSplash));
    scene.Frames(1);
    scene.Press(hp::kBarButtons[5]);
    scene.Press(hp::kSettingsPanel + "/Support");
    EXPECT_TRUE(escape.Back());
    EXPECT_FALSE(scene.Shown(hp::kSupportPopup));
    EXPECT_TRUE(scene.Shown(hp::kSettingsPanel));
    EXPECT_TRUE(escape.Back());
    EXPECT_EQ(ShownOf(scene, kMainPanels), std::set<std::string>{hp::kHomePanel});
    EXPECT_FALSE(escape.Back()) << "home is the top level";
    // The key itself, through the frame's input.
    scene.Press(hp::kBarButtons[4]);
    scene.world.input().PressKey("escape");
    // The key must be down while a frame runs for the input to be seen, so it is released only
    // after the frame.
    scene.Frames(1);
    scene.world.input().ReleaseKey("escape");
    EXPECT_FALSE(scene.Shown(hp::kCharacterPanel));
}

TEST(HomeKeyboard, TabAndEnterReachAPanelWithoutThePointer) {
    HomeScene scene;
    scene.Load();
    scene.world.input().SetScreenSize({1280, 720});
    // One full keystroke: a frame with the key down, then a frame with it up, so that repeated
    // tabs count as separate presses.
    auto key = [&](const char* name) {
        scene.world.input().PressKey(name);
        scene.Frames(1);
        scene.world.input().ReleaseKey(name);
        scene.Frames(1);
    };
    key("escape");  // past the splash
    GameObject* settings = scene.world.FindByPath(hp::kBarButtons[5]);
    UiFocus* focus = scene.world.FindComponent<UiFocus>();
    ASSERT_NE(focus, nullptr);
    // Limits the search to 40 tabs. If the focus does not reach the settings button, the loop
    // still ends and the assertion below reports it.
    int steps = 0;
    while (focus->focused() != settings && steps++ < 40) key("tab");
    ASSERT_EQ(focus->focused(), settings) << "the bar's settings button takes the focus";
    key("return");
    EXPECT_TRUE(scene.Shown(hp::kSettingsPanel));
    key("escape");
    EXPECT_FALSE(scene.Shown(hp::kSettingsPanel));
}

TEST(HomeCharacterCamera, IsOnOnlyWhileTheHomeCanvasShowsAlone) {
    HomeScene scene;
    scene.Load();
    GameObject& camera = *scene.menuScreens().characterCamera;
    EXPECT_FALSE(camera.activeSelf()) << "under the splash";
    scene.CloseSplash();
    scene.Frames(1);
    EXPECT_TRUE(camera.activeSelf());
    GameObject& loading = scene.world.CreateObject("Loading");
    scene.pauseAndScenes().cnvLoading = loading;
    // The flag is what counts as loading: a frame later the canvas is active and the camera is
    // off, and clearing the flag brings the camera back.
    scene.pauseAndScenes().loadScene = true;
    scene.Frames(1);
    EXPECT_TRUE(loading.activeSelf());
    EXPECT_FALSE(camera.activeSelf()) << "under the loading canvas";
    scene.pauseAndScenes().loadScene = false;
    scene.Frames(1);
    EXPECT_TRUE(camera.activeSelf());
    GameObject& settings = scene.world.CreateObject("Settings");
    // No flag is needed here: the new object is active, and assigning it as the settings canvas is
    // enough to turn the camera off at the next frame.
    scene.pauseAndScenes().cnvSettings = settings;
    scene.Frames(1);
    EXPECT_FALSE(camera.activeSelf()) << "under the settings canvas";
}

TEST(HomeSongs, TheChosenSongIsSavedShownAndRestoredAtTheNextLaunch) {
    {
        HomeScene scene;
        scene.Load();
        scene.CloseSplash();
        scene.Press(hp::kBarButtons[5]);
        EXPECT_EQ(scene.TextOf(hp::kSettingsPanel + "/MusicSelection"), "Assassins");
        scene.Press(hp::kSettingsPanel + "/MusicSelection");
        // Song1 stands for the saved number 1, and both texts, in the settings and on the home
        // panel, must take its title.
        scene.Press(hp::kMusicPopup + "/Song1");
        EXPECT_EQ(scene.world.store().GetInt(key::kMusicNumber), 1);
        EXPECT_EQ(scene.TextOf(hp::kSettingsPanel + "/MusicSelection"), "Rock And Roll");
        EXPECT_EQ(scene.TextOf(hp::kHomePanel + "/SongTag/Song"), "Rock And Roll");
        // The menu scene built again on the same saved store, as at the next launch.
        scene.world.LoadSceneNow(kHomeScene);
        scene.Frames(1);
        // TextOf looks the path up anew and also reads inactive objects, so it finds the rebuilt
        // texts although the splash covers the menu again.
        EXPECT_EQ(scene.TextOf(hp::kSettingsPanel + "/MusicSelection"), "Rock And Roll");
        EXPECT_EQ(scene.TextOf(hp::kHomePanel + "/SongTag/Song"), "Rock And Roll");
    }
}

TEST(HomeSongs, ASavedNumberOutOfRangeStartsNoSongAndLeavesTheTexts) {
    // Numbers below and above the valid range. Each gets a scene and store of its own, so nothing
    // carries over from the value before.
    for (int saved : {-1, 5, 99}) {
        SCOPED_TRACE(saved);
        HomeScene scene;
        scene.world.store().SetInt(key::kMusicNumber, saved);
        scene.Load();
        EXPECT_EQ(scene.TextOf(hp::kSettingsPanel + "/MusicSelection"), "Assassins") << "as the scene set it";
    }
}

TEST(HomeSongs, TheRunSongChoicesSaveTheirNumber) {
    HomeScene scene;
    scene.Load();
    // The run's song is saved under kSong, a different key from the kMusicNumber that the menu
    // music uses.
    scene.menuScreens().SongSelect(3);
    EXPECT_EQ(scene.world.store().GetInt(key::kSong), 3);
    // The choice is random, so it is drawn many times. It is read back as text and must be a
    // single digit, so a number such as 10 would fail on its length.
    for (int i = 0; i < 40; ++i) {
        scene.menuScreens().RandomSong();
        const std::string saved = scene.world.store().GetString(key::kSong);
        ASSERT_EQ(saved.size(), 1u) << saved;
        EXPECT_TRUE(saved[0] >= '0' && saved[0] <= '9') << saved;
    }
}

TEST(HomeQuit, TheSettingsQuitButtonEndsTheGame) {
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    scene.Press(hp::kBarButtons[5]);
    // Checked once the settings are open, so the request seen afterwards can come from the quit
    // button alone.
    EXPECT_FALSE(scene.world.quitRequested());
    scene.Press(hp::kSettingsPanel + "/Quit");
    EXPECT_TRUE(scene.world.quitRequested());
}

TEST(HomeSettings, OpeningTheSettingsCanvasClicksLikeEveryOtherButton) {
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    AudioSource* click = AudioManager::audioManagerInstance(scene.world)->SourceOf("ButtonSound");
    ASSERT_NE(click, nullptr);
    // The presses above may have left the click playing. Stopping it first means that the sound
    // found below was started by MenuSettings.
    click->Stop();
    scene.pauseAndScenes().MenuSettings();
    EXPECT_TRUE(click->isPlaying());
}

}  // namespace
}  // namespace qv
