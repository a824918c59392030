// The end of a run on the game's own run scene: the revive offer and its answers, the
// countdown, the game-over panel (coins banked once, shown score entered), play again and
// home, the inventory buttons and the pause canvas.

#include <gtest/gtest.h>

#include <string>

#include "common/saved_keys.h"
#include "content/screens/run_screens.h"
#include "content/scenes/scenes.h"
#include "pickups/power_ups_handler.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "progress/ui_manager.h"
#include "common/play_score.h"
#include "runner/player_movement.h"
#include "screens/basic_gameplay_ui.h"
#include "screens/game_over_ui.h"
#include "screens/pause_control.h"
#include "services/desktop_advertising.h"
#include "audio/audio_manager.h"
#include "services/install_services.h"
#include "services/share_sheet.h"
#include "platform/screen_capture.h"

#include <sys/stat.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace qv {
namespace {

// The fixed step behind every wait in these tests: 60 steps to a second, so a test's timing counts
// frames and never reads a real clock.
constexpr double kFrame = 1.0 / 60;
// The balance is not zero at the start, so coins added to it can be told from coins written over
// it: banking 37 must give 1037, not 37.
constexpr int kStartBytes = 1000;

// One run scene in a world of its own, so a table can start each case afresh.
class RunScene {
public:
    // Builds the run scene with these stored revives and power-ups and these services.
    void Start(int revives, ServiceSetup services = {}, int shields = 0, int scene = kGamePlayScene) {
        // The order matters: the game is set up and its services installed first, and the stored
        // values are written before the scene loads, so the scene finds them when it starts. Keys
        // not written here keep what a test stored before calling Start, as the magnet test does.
        SetUpGame(world);
        InstallServices(world, services);
        Store& store = world.store();
        store.SetInt(key::kCoins, kStartBytes);
        store.SetInt(key::kRevives, revives);
        store.SetInt(key::kShield, shields);
        store.SetInt(key::kTutorial, 1);
        world.LoadSceneNow(scene);
        Frames(2);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    // Adding 0.5 rounds to the nearest frame instead of cutting down, since a quotient just under
    // a whole number would otherwise lose one: 1.6 s gives 96 frames and 0.95 s gives 57.
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    // Past the countdown, then the last life lost with these coins and this score; the offer
    // (or the panel) shows 1.5 s later.
    void LoseLastLife(int coins, float score) {
        // Waiting out the count also lets a revived runner get going again, so the helper can be
        // called a second time in the same run.
        Seconds(3.5);
        // Coins and score are overwritten after the wait, so whatever the run gathered by itself
        // until then does not disturb the totals a test expects.
        PlayScore::instance(world)->coinsCollected = coins;
        PlayScore::instance(world)->score = score;
        // One life is left, so the single hit below ends the run whatever number of lives it began
        // with.
        world.store().SetInt(key::kLives, 1);
        Frames(1);  // the runner reads its lives from the store each frame
        PlayerMovement::instance(world)->HitEnemy();
        // The wait is 96 frames against a delay of 90, so on return the offer has been up for only
        // about 0.1 s and its countdown has barely begun.
        Seconds(1.6);
    }
    bool Shown(const std::string& path) {
        // A path that finds nothing counts as not shown, so a false answer does not tell a missing
        // object from a hidden one.
        GameObject* object = world.FindByPath(path);
        return object && object->activeInHierarchy();
    }
    void Click(const std::string& path) {
        GameObject* object = world.FindByPath(path);
        // A failed ASSERT leaves only this helper, not the calling test: the failure is recorded
        // and the test carries on with its next line.
        ASSERT_NE(object, nullptr) << path;
        ASSERT_TRUE(object->activeInHierarchy()) << path << " is hidden";
        object->GetComponent<Button>()->Click();
    }
    // The path must lead to an object that has a Text, since neither lookup is checked. The object
    // need not be visible.
    std::string TextAt(const std::string& path) { return world.FindByPath(path)->GetComponent<Text>()->text; }
    GameOverUI& screens() { return *GameOverUI::instance(world); }
    // The banked balance in the store, separate from the coinsCollected of the run in progress,
    // which reaches it only when the run is over.
    int bytes() { return world.store().GetInt(key::kCoins); }

    World world;
};

// With revives in stock, the button spends one and the run goes on: 1 leaves 0 and 2 leaves 1.
// With none, it opens the revive store, the stock stays at 0 rather than going to -1, and
// firstDeath stays true because nobody was revived.
TEST(RunScreens, FirstLossOffersTheStoredRevivesAndUsingOneRevivesTheRunner) {
    struct Case {
        int stored;
        const char* shown;
        bool revived;  // false: the revive store opens instead
    };
    for (const Case c : {Case{0, "0x", false}, Case{1, "1x", true}, Case{2, "2x", true}}) {
        SCOPED_TRACE(c.stored);
        RunScene run;
        run.Start(c.stored);
        run.LoseLastLife(40, 300);
        ASSERT_TRUE(run.Shown(kRevivePanelPath));
        EXPECT_TRUE(run.Shown("HUD/LoseText"));
        EXPECT_EQ(run.TextAt("RunScreens/RevivePanel/Box/AmountOfRevives"), c.shown);
        // About 0.1 s has already gone, so some 9.9 s are left. The text must still read 10, which
        // shows that the number is not cut down to 9.
        EXPECT_EQ(run.TextAt("RunScreens/RevivePanel/Box/Countdown"), "[10]");
        run.Click(kUseReviveButtonPath);
        run.Frames(1);
        EXPECT_FALSE(run.Shown(kRevivePanelPath));
        EXPECT_FALSE(run.Shown(kGameOverPanelPath));
        EXPECT_EQ(run.Shown(kReviveStorePath), !c.revived);
        EXPECT_EQ(run.screens().firstDeath, !c.revived);
        EXPECT_EQ(run.world.store().GetInt(key::kRevives), c.revived ? c.stored - 1 : 0);
        // The remaining checks concern a runner back on its feet, so the case that opened the
        // store stops here.
        if (!c.revived) continue;
        EXPECT_EQ(run.world.store().GetInt(key::kLives), 1) << "a revive saves one life";
        EXPECT_FALSE(PlayerMovement::instance(run.world)->isKnockedDown());
        EXPECT_FALSE(run.Shown("HUD/LoseText")) << "the lost message leaves with the revive";
        run.Seconds(3.5);
        EXPECT_TRUE(PlayerMovement::instance(run.world)->move) << "the runner counts down and runs again";
        EXPECT_EQ(run.bytes(), kStartBytes) << "nothing is banked while the run goes on";
    }
}

// Each scripted video result has its own ending: a complete one revives, a skipped one ends the
// run and banks the 25 coins (1025), and no video at all leaves the offer up with nothing banked.
TEST(RunScreens, RewardedVideoRevivesOnlyWhenWatchedToTheEnd) {
    struct Case {
        AdScript ads;
        bool revived, gameOver;
    };
    for (const Case c : {Case{AdScript::Complete, true, false}, Case{AdScript::Skip, false, true},
                         Case{AdScript::None, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.ads));
        RunScene run;
        ServiceSetup services;
        services.ads = c.ads;
        run.Start(0, services);
        run.LoseLastLife(25, 200);
        run.Click(kWatchVideoButtonPath);
        run.Frames(2);
        EXPECT_EQ(!run.screens().firstDeath, c.revived);
        EXPECT_EQ(run.Shown(kGameOverPanelPath), c.gameOver);
        // Only the case without a video has both flags false, so it is the only one in which the
        // offer may still be visible.
        EXPECT_EQ(run.Shown(kRevivePanelPath), !c.revived && !c.gameOver) << "no video: the offer stays";
        EXPECT_EQ(run.bytes(), c.gameOver ? kStartBytes + 25 : kStartBytes);
        if (c.revived) {
            EXPECT_EQ(run.world.store().GetInt(key::kLives), 1);
        }
        if (!c.revived && !c.gameOver) {
            EXPECT_LT(run.screens().countdownLeft(), 10.0f) << "and keeps counting";
        }
    }
}

// The offer's ten seconds are sampled twice. Five seconds after the helper returns about 4.9 are
// left, read as 5; another 5.2 s makes about 10.3 in all, past zero, so the panel must have
// replaced the offer without any button being pressed.
TEST(RunScreens, CountdownToZeroShowsTheGameOverPanelAndBanksTheCoinsOnce) {
    RunScene run;
    run.Start(0);
    run.LoseLastLife(37, 123.6f);
    run.Seconds(5);
    EXPECT_EQ(run.TextAt("RunScreens/RevivePanel/Box/Countdown"), "[5]");
    run.Seconds(5.2);
    ASSERT_TRUE(run.Shown(kGameOverPanelPath));
    EXPECT_FALSE(run.Shown(kRevivePanelPath));
    run.Seconds(2);
    // Asking for the panel again after it has shown must change nothing. Banking on each showing
    // would give 1074 instead of 1037, and the score table below would hold two entries.
    run.screens().ShowGameOverPanel();
    EXPECT_EQ(run.bytes(), kStartBytes + 37) << "banked once";
    EXPECT_EQ(run.TextAt("RunScreens/GameOverPanel/Box/Score"), "124");
    EXPECT_EQ(run.TextAt("RunScreens/GameOverPanel/Box/Coins"), "37");
    const auto table = HighScoreManager::_instance(run.world).GetHighScore();
    ASSERT_EQ(table.size(), 1u) << "entered once";
    // The score of 123.6 is rounded, not cut down, and the table must hold the same 124 as the
    // panel.
    EXPECT_EQ(table[0].score, 124);
    EXPECT_EQ(table[0].name, "Player");
}

// The desktop form keeps its video open until Close is called, which lets the test end the run
// first and deliver the video's result afterwards. That late result must find the run over and
// leave runner, coins and firstDeath as they are.
TEST(RunScreens, VideoFinishingAfterTheRunEndedNeitherRevivesNorBanksAgain) {
    RunScene run;
    ServiceSetup services;
    services.form = ServiceForm::Desktop;
    run.Start(0, services);
    run.LoseLastLife(12, 90);
    const float left = run.screens().countdownLeft();
    run.Click(kWatchVideoButtonPath);
    run.Seconds(3);
    EXPECT_FLOAT_EQ(run.screens().countdownLeft(), left) << "the offer waits while its video plays";
    // The offer still takes an answer while the video is open, and refusing it ends the run and
    // banks the 12 coins at once.
    run.Click(kNoThanksButtonPath);
    run.Seconds(6);
    // The pointer form of the cast gives null if another kind of advertising is installed, so a
    // wrong setup fails on the next line instead of crashing.
    auto* ads = dynamic_cast<DesktopAdvertising*>(Advertising::instance(run.world).get());
    ASSERT_NE(ads, nullptr);
    ads->Close();  // watched to the end, after the panel showed
    run.Frames(2);
    EXPECT_TRUE(run.Shown(kGameOverPanelPath));
    EXPECT_TRUE(run.screens().firstDeath);
    EXPECT_TRUE(PlayerMovement::instance(run.world)->isKnockedDown());
    EXPECT_EQ(run.bytes(), kStartBytes + 12);
}

// The first loss uses up the one offer, so the second has its panel up as soon as the helper
// returns, with no ten seconds in between. Only the 30 coins set for the second loss are banked,
// not 10 + 30.
TEST(RunScreens, SecondLossAfterARevivalGoesStraightToTheGameOverPanel) {
    RunScene run;
    run.Start(1);
    run.LoseLastLife(10, 100);
    run.Click(kUseReviveButtonPath);
    run.LoseLastLife(30, 400);
    EXPECT_FALSE(run.Shown(kRevivePanelPath));
    EXPECT_TRUE(run.Shown(kGameOverPanelPath));
    EXPECT_EQ(run.bytes(), kStartBytes + 30);
}

// Time is stopped by hand before each button to show which one starts it again: play again sets
// the scale to 1 and the lives to 3, while home leaves both at 0. Either one shows exactly one
// interstitial.
TEST(RunScreens, PlayAgainRestoresTimeAndLivesAndHomeChangesNeither) {
    struct Case {
        const char* button;
        int scene;
        float timeScale;
        int lives;
    };
    for (const Case c : {Case{kPlayAgainButtonPath, kGamePlayScene, 1, 3}, Case{kHomeButtonPath, kHomeScene, 0, 0}}) {
        SCOPED_TRACE(c.button);
        RunScene run;
        run.Start(0);
        run.LoseLastLife(5, 50);
        run.Click(kNoThanksButtonPath);
        run.world.time().SetTimeScale(0);
        // The count is taken just before the click, so the check below measures this button alone.
        // A cast to a reference throws if the scripted form is not installed.
        const int interstitials = dynamic_cast<ScriptedAdvertising&>(*Advertising::instance(run.world)).interstitialsShown;
        run.Click(c.button);
        EXPECT_EQ(run.world.time().timeScale(), c.timeScale);
        EXPECT_EQ(run.world.store().GetInt(key::kLives), c.lives);
        EXPECT_EQ(dynamic_cast<ScriptedAdvertising&>(*Advertising::instance(run.world)).interstitialsShown, interstitials + 1);
        // Home left time stopped, so it is set going by hand before the two frames in which the
        // scene change takes effect.
        run.world.time().SetTimeScale(1);
        run.Frames(2);
        EXPECT_EQ(run.world.activeScene().buildIndex(), c.scene);
    }
    // A second pass without touching the time scale, to see the new run really start: 3.5 s covers
    // its own countdown.
    RunScene again;
    again.Start(0);
    again.LoseLastLife(5, 50);
    again.Click(kNoThanksButtonPath);
    again.Click(kPlayAgainButtonPath);
    again.Seconds(3.5);
    ASSERT_NE(PlayerMovement::instance(again.world).get(), nullptr);
    EXPECT_TRUE(PlayerMovement::instance(again.world)->move) << "the new run is running";
    EXPECT_TRUE(GameOverUI::instance(again.world)->firstDeath) << "and has its own revive offer";
}

TEST(RunScreens, InventoryButtonsShowTheStockAndSpendOnlyWhileRunning) {
    RunScene run;
    // Two shields and no hover packs, so one scene shows both a stocked and an empty button.
    run.Start(0, {}, 2);
    GameObject* shield = run.world.FindByPath("HUD/ShieldButton");
    GameObject* hover = run.world.FindByPath("HUD/HoverButton");
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetComponent<Image>()->color, (Color{1, 0, 0, 1})) << "in stock: red";
    EXPECT_EQ(hover->GetComponent<Image>()->color, (Color{0, 0, 0, 1})) << "none: black";
    // The argument true makes the search include inactive children, which matters because a count
    // label is hidden when its stock is empty.
    EXPECT_EQ(shield->GetComponentInChildren<Text>(true)->text, "2");
    run.Click("HUD/ShieldButton");  // during the countdown
    run.Frames(1);
    EXPECT_EQ(UIManager::UIInstance(run.world)->intShield, 2) << "ignored during the countdown";
    EXPECT_FALSE(PowerUpsHandler::instance(run.world)->shieldActive);
    run.Seconds(3.5);
    run.Click("HUD/ShieldButton");
    run.Frames(1);
    // A spent shield must leave both the manager's counter and the stored value, so 2 becomes 1 in
    // each.
    EXPECT_EQ(UIManager::UIInstance(run.world)->intShield, 1);
    EXPECT_EQ(run.world.store().GetInt(key::kShield), 1);
    EXPECT_TRUE(PowerUpsHandler::instance(run.world)->shieldActive);
    EXPECT_TRUE(run.world.log().Contains("Sheild active"));
    EXPECT_EQ(shield->GetComponentInChildren<Text>(true)->text, "1");
    // Takes the last shield straight from the stock without using it, to reach the empty state: 1
    // - 1 = 0.
    UIManager::UIInstance(run.world)->ModifyShield(-1);
    run.Frames(1);
    EXPECT_EQ(shield->GetComponent<Image>()->color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(shield->GetComponentInChildren<Text>(true)->text, "1") << "a count of 0 keeps the last one written";
    // Pressing and releasing before the frame runs must still count as one press in that frame.
    // With the stock at 0 it only logs a message, and the count does not fall to -1.
    run.world.input().PressKey(BasicGameplayUI::kShieldKey);
    run.world.input().ReleaseKey(BasicGameplayUI::kShieldKey);
    run.Frames(1);
    EXPECT_TRUE(run.world.log().Contains("No shields remaining.")) << "the key spends as the button does";
    EXPECT_EQ(UIManager::UIInstance(run.world)->intShield, 0);
}

// Stored magnets have a button from the start of the run, as shields and hover packs do; the
// magnet's meter, the power-up timers' magnet button, shows only while a magnet runs.
TEST(RunScreens, EveryStoredPowerUpHasAPressableButtonWithItsCountAllRun) {
    RunScene run;
    // Stored before Start, which has no argument for magnets and leaves this key alone.
    run.world.store().SetInt(key::kMagnet, 3);
    run.Start(0);
    GameObject* magnet = run.world.FindByPath("HUD/MagnetButton");
    GameObject* hover = run.world.FindByPath("HUD/HoverButton");
    ASSERT_NE(magnet, nullptr);
    ASSERT_NE(hover, nullptr);
    Text* magnetCount = magnet->GetComponentInChildren<Text>(true);
    EXPECT_TRUE(run.Shown("HUD/MagnetButton")) << "in stock, none running";
    EXPECT_TRUE(magnet->GetComponent<Button>()->interactable);
    EXPECT_EQ(magnetCount->text, "3");
    EXPECT_TRUE(magnetCount->gameObject().activeInHierarchy());
    EXPECT_FALSE(run.Shown("HUD/MagnetMeter")) << "no magnet runs";
    EXPECT_TRUE(run.Shown("HUD/HoverButton")) << "an empty stock's button stays, black";
    EXPECT_FALSE(hover->GetComponent<Button>()->interactable) << "but takes no press";
    EXPECT_FALSE(hover->GetComponentInChildren<Text>(true)->gameObject().activeInHierarchy()) << "nor shows a count";
    EXPECT_FALSE(run.Shown("HUD/HoverMeter"));

    run.Seconds(3.5);
    run.Click("HUD/MagnetButton");
    run.Frames(1);
    EXPECT_EQ(UIManager::UIInstance(run.world)->intMagnet, 2);
    EXPECT_TRUE(PowerUpsHandler::instance(run.world)->magnetActive);
    EXPECT_TRUE(run.Shown("HUD/MagnetMeter")) << "the running magnet's meter";
    EXPECT_EQ(magnetCount->text, "2");

    // Empties the stock, 2 - 2 = 0, while the button object stays in place, so the pointers taken
    // above remain usable.
    UIManager::UIInstance(run.world)->ModifyMagnet(-2);
    run.Frames(1);
    EXPECT_TRUE(run.Shown("HUD/MagnetButton"));
    EXPECT_FALSE(magnet->GetComponent<Button>()->interactable);
    EXPECT_FALSE(magnetCount->gameObject().activeInHierarchy()) << "no count shown at 0";
    EXPECT_EQ(magnetCount->text, "2") << "the last count written stays in the text";
}

TEST(RunScreens, EscapeAndLostFocusPauseTheRunAndQuitToMenuRestoresTime) {
    RunScene run;
    run.Start(0);
    run.Seconds(3.5);
    const auto pressKey = [&](const char* key) {
        run.world.input().PressKey(key);
        run.world.input().ReleaseKey(key);
        run.Frames(1);
    };
    pressKey(PauseControl::kPauseKey);
    EXPECT_EQ(run.world.time().timeScale(), 0);
    EXPECT_TRUE(PlayerMovement::instance(run.world)->gamePaused);
    EXPECT_TRUE(run.Shown(kPauseCanvasName));
    // Frames go on being run during a pause, but with the time scale at 0 they must add nothing,
    // so the score is compared for exact equality.
    const float score = PlayScore::instance(run.world)->score;
    run.Seconds(1);
    EXPECT_EQ(PlayScore::instance(run.world)->score, score) << "nothing runs while paused";
    run.Click(kResumeButtonPath);
    EXPECT_EQ(run.world.time().timeScale(), 1);
    EXPECT_FALSE(run.Shown(kPauseCanvasName));
    // The time scale is back at 1 at once, but gamePaused stays set until the three one-second
    // counts are over; 3.1 s is just past them.
    run.Seconds(3.1);  // the count back into the run
    EXPECT_FALSE(PlayerMovement::instance(run.world)->gamePaused);
    pressKey(PauseControl::kFocusLostKey);
    EXPECT_TRUE(run.Shown(kPauseCanvasName));
    // Losing focus only ever pauses, whereas the pause key switches between paused and running.
    // Were both to switch, a second focus event would set the run going unattended.
    pressKey(PauseControl::kFocusLostKey);
    EXPECT_TRUE(run.Shown(kPauseCanvasName)) << "a second focus loss does not resume";
    pressKey(PauseControl::kPauseKey);
    EXPECT_FALSE(run.Shown(kPauseCanvasName)) << "Escape resumes";
    run.Seconds(3.1);
    run.world.FindByPath("HUD/PauseButton")->GetComponent<Button>()->Click();
    EXPECT_TRUE(run.Shown(kPauseCanvasName));
    run.world.FindByPath("PauseCanvas/Box/MusicCenter/MusicButton")->GetComponent<Toggle>()->SetIsOn(true);
    EXPECT_LE(run.world.store().GetInt(key::kMusicVolume), -80) << "on means the music is off";
    // Quitting from a pause has to put the time scale back to 1, or the home scene would open with
    // time stopped.
    run.Click(kQuitToMenuButtonPath);
    EXPECT_EQ(run.world.time().timeScale(), 1);
    run.Frames(1);
    EXPECT_EQ(run.world.activeScene().name(), "Home");
}

// Resuming a running run counts "3", "2", "1" with the run held still, as after a hit; pausing
// and resuming click like every other button.
TEST(RunScreens, ResumeCountsBackInWithTheRunHeldAndBothButtonsClick) {
    RunScene run;
    run.Start(0);
    run.Seconds(4);
    PlayerMovement& runner = *PlayerMovement::instance(run.world);
    ASSERT_TRUE(runner.move);
    AudioSource* click = AudioManager::audioManagerInstance(run.world)->SourceOf("ButtonSound");
    ASSERT_NE(click, nullptr);
    // The sound is silenced before each press, so isPlaying afterwards can only come from that
    // press and not from an earlier one.
    click->Stop();
    run.Click("HUD/PauseButton");
    EXPECT_TRUE(click->isPlaying()) << "pause clicks";
    run.Seconds(0.5);
    click->Stop();
    const float score = PlayScore::instance(run.world)->score;
    const Vec3 at = runner.transform().position();
    run.Click(kResumeButtonPath);
    EXPECT_TRUE(click->isPlaying()) << "resume clicks";
    EXPECT_FALSE(run.Shown(kPauseCanvasName));
    GameObject* countdown = run.world.FindByPath("HUD/CountDown");
    ASSERT_NE(countdown, nullptr);
    // Each pass runs 1 + 57 + 3 = 61 frames, one more than a second, so the numbers are read on
    // frames 1, 62 and 123, just after each change, and never on the change itself.
    for (const char* number : {"3", "2", "1"}) {
        run.Frames(1);
        EXPECT_TRUE(countdown->activeSelf()) << number;
        EXPECT_EQ(countdown->GetComponent<Text>()->text, number);
        runner.upInput();  // a swipe during the count does nothing
        run.Seconds(0.95);
        EXPECT_EQ(PlayScore::instance(run.world)->score, score) << "the run is held through " << number;
        EXPECT_EQ(runner.transform().position().z, at.z);
        run.Seconds(0.05);
    }
    run.Frames(2);
    EXPECT_FALSE(countdown->activeSelf());
    EXPECT_FALSE(runner.gamePaused);
    // The swipes made during the count must be dropped, not saved up: a stored one would have the
    // runner jumping as soon as the count ends.
    EXPECT_FALSE(runner.isJumping());
    run.Seconds(0.5);
    EXPECT_GT(PlayScore::instance(run.world)->score, score) << "and goes on after the count";

    // Paused again during the count: the pause canvas holds the run, and resuming counts afresh.
    run.Click("HUD/PauseButton");
    run.Click(kResumeButtonPath);
    // Half of the three-second count passes before the second pause.
    run.Seconds(1.5);
    run.Click("HUD/PauseButton");
    // Three seconds are longer than the 1.5 s the count had left, so a count still going behind
    // the pause canvas would have ended and released the run by now.
    run.Seconds(3);
    EXPECT_TRUE(run.Shown(kPauseCanvasName));
    EXPECT_TRUE(runner.gamePaused);
    EXPECT_EQ(run.world.time().timeScale(), 0);
    run.Click(kResumeButtonPath);
    run.Frames(1);
    // The count starts over at 3 instead of going on from where the second pause cut it off.
    EXPECT_EQ(countdown->GetComponent<Text>()->text, "3");
}

// An advertisement holds the game as the pause does: the new run starts its countdown only once
// the interstitial is closed, and the revive offer waits while its video plays.
TEST(RunScreens, AnAdvertisementHoldsTheGameUntilItIsClosed) {
    for (const char* button : {kPlayAgainButtonPath, kHomeButtonPath}) {
        SCOPED_TRACE(button);
        RunScene run;
        ServiceSetup services;
        services.form = ServiceForm::Desktop;
        run.Start(0, services);
        run.LoseLastLife(5, 50);
        run.Click(kNoThanksButtonPath);
        run.Click(button);
        auto* ads = dynamic_cast<DesktopAdvertising*>(Advertising::instance(run.world).get());
        ASSERT_NE(ads, nullptr);
        ASSERT_TRUE(ads->showing());
        run.Seconds(6);
        // Sampled once the button's scene change has had time to happen, so the two seconds that
        // follow measure only the hold.
        const double held = run.world.time().time();
        run.Seconds(2);
        EXPECT_EQ(run.world.time().time(), held) << "no game time passes behind the advertisement";
        // Comparing with a std::string compares the characters; two plain pointers would compare
        // addresses.
        if (button == std::string(kPlayAgainButtonPath)) {
            // The new scene is already loaded behind the advertisement, and only its countdown is
            // held back.
            ASSERT_EQ(run.world.activeScene().buildIndex(), kGamePlayScene);
            PlayerMovement& runner = *PlayerMovement::instance(run.world);
            EXPECT_FALSE(runner.move);
            EXPECT_FALSE(run.Shown("HUD/CountDown")) << "the countdown waits for the close";
            EXPECT_EQ(PlayScore::instance(run.world)->score, 0);
        }
        ads->Close();
        run.Frames(1);
        EXPECT_GT(run.world.time().time(), held) << "closing lets the game go on";
        if (button == std::string(kPlayAgainButtonPath)) {
            run.Seconds(0.5);
            EXPECT_TRUE(run.Shown("HUD/CountDown"));
            // With the half second above this makes 3.7 s since the close, enough for the whole
            // count.
            run.Seconds(3.2);
            EXPECT_TRUE(PlayerMovement::instance(run.world)->move);
        }
    }
    RunScene video;
    ServiceSetup services;
    services.form = ServiceForm::Desktop;
    video.Start(0, services);
    video.LoseLastLife(5, 50);
    video.Click(kWatchVideoButtonPath);
    // Read with no frame in between, so time must stand still from the click itself and not from
    // some frames later.
    const double held = video.world.time().time();
    video.Seconds(6);
    EXPECT_EQ(video.world.time().time(), held);
    dynamic_cast<DesktopAdvertising&>(*Advertising::instance(video.world)).Close();
    video.Frames(2);
    EXPECT_FALSE(video.Shown(kRevivePanelPath)) << "watched to the end: revived";
    EXPECT_FALSE(PlayerMovement::instance(video.world)->isKnockedDown());
}

// The pooled run ends as the run scene does: the offer, then the game-over panel banks the coins.
TEST(RunScreens, ALostPooledRunShowsTheGameOverPanelAndBanksItsCoins) {
    RunScene run;
    // The 0 shields are passed only to reach the scene argument. The same helper and panel paths
    // then serve this scene too, and 23 coins must make the balance 1023.
    run.Start(0, {}, 0, kPooledRunScene);
    run.LoseLastLife(23, 210);
    ASSERT_TRUE(run.Shown(kRevivePanelPath));
    run.Click(kNoThanksButtonPath);
    EXPECT_TRUE(run.Shown(kGameOverPanelPath));
    EXPECT_EQ(run.bytes(), kStartBytes + 23);
    run.Click(kHomeButtonPath);
    run.Frames(2);
    EXPECT_EQ(run.world.activeScene().buildIndex(), kHomeScene);
}

// The splash greets the launch only: quitting a run to the menu goes straight to the home panel.
TEST(RunScreens, QuitToMenuShowsTheHomePanelWithoutTheSplash) {
    RunScene run;
    run.Start(0);
    run.Seconds(3.5);
    run.Click("HUD/PauseButton");
    run.Click(kQuitToMenuButtonPath);
    run.Frames(2);
    ASSERT_EQ(run.world.activeScene().buildIndex(), kHomeScene);
    EXPECT_FALSE(run.Shown("SplashCanvas"));
    EXPECT_TRUE(run.Shown("HomeCanvas/Panels/HomePanel"));
}

// A screen that always shows the same few bytes.
class FixedScreen : public ScreenCapture {
public:
    bool CapturePng(std::vector<unsigned char>& png, std::string&) override {
        // Four bytes are enough, because the share test recognises the saved picture by its size.
        png = {0x89, 'P', 'N', 'G'};
        ++captures;
        return true;
    }
    int captures = 0;
};

// Points the user's cache folder at a fresh temporary one for each test, so shared pictures land
// there and not in the real cache. The environment belongs to the whole process, so the old value
// is put back for the tests that follow.
class ShareFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-share-XXXXXX").string();
        // mkdtemp writes the chosen name over the X characters in place, which is why the pattern
        // is a modifiable string and is read again afterwards as the path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        cache = pattern;
        const char* old = std::getenv("XDG_CACHE_HOME");
        // The text is copied before setenv runs, since the pointer from getenv may not stay valid
        // after it. hadOld keeps a variable that was unset apart from one that was set but empty.
        saved = old ? old : "";
        hadOld = old != nullptr;
        setenv("XDG_CACHE_HOME", cache.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        // remove_all deletes a symbolic link itself and does not follow it, so the link back to
        // this same folder made by the last test does no harm.
        std::filesystem::remove_all(cache);
    }
    // A lost run's game-over panel with its share button pressed, one frame on.
    std::vector<ShareRequest> ShareFromGameOver(RunScene& run) {
        // The world is handed a pointer, not a copy. The screen belongs to the fixture, so it
        // outlives the RunScene that is local to the test body.
        InstancesOf(run.world).Set<ScreenCapture>(&screen);
        run.Start(0);
        run.LoseLastLife(5, 50);
        run.Click(kNoThanksButtonPath);
        run.Click("RunScreens/GameOverPanel/Box/Share");
        run.Frames(1);
        // Returned by value, so the caller's list is a copy that stays as it was at this frame.
        return dynamic_cast<ScriptedShareSheet&>(*ShareSheet::instance(run.world)).requests;
    }
    std::filesystem::path cache;
    std::string saved;
    bool hadOld = false;
    FixedScreen screen;
};

TEST_F(ShareFolder, ShareSavesTheFrameInAPrivateFolderThenSendsBothRequests) {
    RunScene run;
    const auto requests = ShareFromGameOver(run);
    // One capture serves both requests, which therefore name the same file.
    EXPECT_EQ(screen.captures, 1);
    ASSERT_EQ(requests.size(), 2u);
    const std::filesystem::path file = cache / "quorvane" / "share" / "sharedImage.png";
    EXPECT_EQ(requests[0].file, file.string());
    EXPECT_EQ(requests[0].subject, "This is my score");
    EXPECT_EQ(requests[0].text, "Share your scores with your friends");
    EXPECT_EQ(requests[1].file, file.string());
    EXPECT_EQ(requests[1].subject, "Quorvane");
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    EXPECT_EQ(requests[1].text.rfind("Quorvane:https://", 0), 0u) << requests[1].text;
    EXPECT_EQ(std::filesystem::file_size(file), 4u);
    struct stat info {};
    ASSERT_EQ(stat(file.parent_path().c_str(), &info), 0);
    // The mask keeps just the permission bits: 0700 gives the owner full access and group and
    // others none.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "only this user may look in";
}

TEST_F(ShareFolder, PlantedLinkIsRefusedAndItsTargetLeftAlone) {
    const std::filesystem::path victim = cache / "victim.txt";
    // The unnamed stream closes at the end of the statement, so the text is on disk before
    // anything else touches the file.
    std::ofstream(victim) << "keep me";
    std::filesystem::create_directories(cache / "quorvane");
    // The share folder is a link to the cache folder itself, so the picture's path would lead to
    // the sharedImage.png link made below and through it to victim.txt. A save that followed both
    // links would replace the text with the picture's four bytes.
    std::filesystem::create_directory_symlink(cache, cache / "quorvane" / "share");
    std::filesystem::create_symlink(victim, cache / "sharedImage.png");
    RunScene run;
    const auto requests = ShareFromGameOver(run);
    EXPECT_TRUE(requests.empty()) << "nothing shared from a folder that is not ours";
    EXPECT_TRUE(run.world.log().Contains("Share failed"));
    std::ifstream in(victim);
    // The extra brackets around the first argument keep the line from being read as the
    // declaration of a function.
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "keep me");
}

}  // namespace
}  // namespace qv
