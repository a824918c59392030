/*
 * Adds what a run shows on top of its scene: the HUD's labels and buttons, the revive offer, the
 * revive store, the game-over panel and the pause canvas. AddRunScreens first finds the HUD and
 * the managers' components, then wires the HUD, then builds the panels. The three end-of-run
 * panels share one GameOverUI on the run screens' root, and each builder fills its own fields
 * there. Pausing goes through PauseAndScenes and PauseControl instead. The panels are built
 * hidden, and the button callbacks hold references that they check at each press.
 */
#include "content/screens/run_screens.h"

#include "content/hud/binding_hints.h"
#include "content/hud/caption_board.h"

#include <string>

#include "common/object_names.h"
#include "common/ui_palette.h"
#include "content/progress/economy_home.h"
#include "content/progress/economy_widgets.h"
#include "content/hud/hud_objects.h"
#include "content/screens/loss_replay_view.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "screens/basic_gameplay_ui.h"
#include "screens/game_over_ui.h"
#include "screens/pause_and_scenes.h"
#include "screens/pause_control.h"
#include "screens/sound_switches.h"
#include "services/localized_text.h"

namespace qv {

namespace {

using namespace economy_ui;

const Color kBackdrop{0, 0, 0, 0.55f};
const Color kLoseRed = Color::Hex(0xFF5A5A);
// The game's store page, named when a score is shared.
constexpr const char* kStorePage = "https://quorvane.example/store";

// Screens sit above the HUD and the alert banner, the pause canvas above them.
constexpr int kRunScreensOrder = 20;
// Also below the loading canvas, which has order 50.
constexpr int kPauseOrder = 30;
// A box grown with the text size keeps a margin of the screen around it.
constexpr float kBoxRoom = 0.92f;

// Makes a top-level canvas filling the screen. Objects that need a sort order of their own start
// here; the panels inside one are made by Screen.
GameObject& Root(World& world, const char* name, int order) {
    GameObject& root = world.CreateObject(name);
    root.AddComponent<Canvas>().sortOrder = order;
    root.AddComponent<UIRect>().SetStretched();
    return root;
}

// A full-screen dim layer with a centred box; the layer swallows presses meant for the game.
GameObject& Screen(GameObject& parent, const std::string& name, Vec2 boxSize, GameObject** box) {
    // The box comes back through the pointer, which must not be null, and is where callers add
    // their content. The returned object is the whole layer, the one to hide and to hand to
    // GameOverUI.
    GameObject& screen = parent.world().CreateObject(name, &parent);
    screen.AddComponent<UIRect>().SetStretched();
    screen.AddComponent<Image>().color = kBackdrop;
    screen.AddComponent<Button>();
    *box = &Panel(screen, "Box", {0.5f, 0.5f}, boxSize, palette::kPanelColour);
    (*box)->AddComponent<GrowsWithText>().room = kBoxRoom;
    return screen;
}

template <class Operation>
std::function<void()> OnGameOver(GameOverUI& ui, Operation operation) {
    // The reference and the operation are copied into the callback, because both parameters are
    // gone by the time a button is pressed. A press with an empty reference does nothing.
    return [self = Ref<GameOverUI>(ui), operation] {
        if (GameOverUI* target = self.get()) operation(*target);
    };
}

// Offers three ways on: spend a stored revive, watch a video, or decline and go to the game-over
// panel. The count and countdown texts are given to GameOverUI, and what they say here is only
// their starting text.
void AddRevivePanel(GameObject& root, GameOverUI& ui) {
    GameObject* box = nullptr;
    GameObject& panel = Screen(root, "RevivePanel", {900, 820}, &box);
    Localize(Label(*box, "Title", "Keep running?", {0.5f, 0.89f}, {860, 110}, 72), "KeepRunningID").color = palette::kGold;
    Localize(Label(*box, "StoredCaption", "Revives stored", {0.3f, 0.73f}, {400, 60}, 40), "RevivesStoredID");
    ui.amountOfRevives = Label(*box, "AmountOfRevives", "0x", {0.3f, 0.64f}, {300, 90}, 64);
    ui.countdownText = Label(*box, "Countdown", "[10]", {0.72f, 0.67f}, {300, 120}, 84);
    Localize(ButtonWithLabel(*box, "UseRevive", "Use a revive", {0.5f, 0.46f}, {640, 100}, palette::kGreen,
                    OnGameOver(ui, [](GameOverUI& g) { g.RevivePlayer(); })), "UseReviveID");
    Localize(ButtonWithLabel(*box, "WatchVideo", "Watch a video", {0.5f, 0.31f}, {640, 100}, palette::kPurple,
                    OnGameOver(ui, [](GameOverUI& g) { g.RevivePlayerWithAd(); })), "WatchVideoID");
    Localize(ButtonWithLabel(*box, "NoThanks", "No thanks", {0.5f, 0.12f}, {640, 100}, palette::kGrey,
                    OnGameOver(ui, [](GameOverUI& g) { g.ShowGameOverPanel(); })), "NoThanksID");
    // Hidden only after its content is in place; from here on GameOverUI holds the layer through
    // revivePanel.
    panel.SetActive(false);
    ui.revivePanel = panel;
}

// Sells revives in four packs. The table ties each pack's label to the UIManager method that buys
// it, so a new pack is a new row, as long as the box has room for it.
void AddReviveStore(GameObject& root, GameOverUI& ui) {
    GameObject* box = nullptr;
    GameObject& store = Screen(root, "ReviveStore", {900, 900}, &box);
    Localize(Label(*box, "Title", "Revives", {0.5f, 0.9f}, {860, 110}, 72), "RevivesID").color = palette::kGold;
    struct Pack {
        const char* amount;
        const char* wordId;
        const char* english;
        void (UIManager::*buy)(bool);
    };
    // The trailing space parts the count from the word: "1 " and "Revive" make "1 Revive". The
    // first row has the singular word id, the others the plural.
    const Pack kPacks[] = {{"1 ", "ReviveID", "Revive", &UIManager::Buy1Revive},
                           {"3 ", "RevivesID", "Revives", &UIManager::Buy3Revive},
                           {"5 ", "RevivesID", "Revives", &UIManager::Buy5Revive},
                           {"10 ", "RevivesID", "Revives", &UIManager::Buy10Revive}};
    for (size_t i = 0; i < std::size(kPacks); ++i) {
        // Packs stand at 0.74, 0.61, 0.48 and 0.35 of the box's height. In a box 900 high that is
        // 117 apart, which leaves 17 between buttons of 100. A fifth would be centred at 0.22 and
        // reach down to 148, just above the bottom row, whose top is at 140.
        Button& pack = ButtonWithLabel(*box, "Pack" + std::to_string(i), std::string(kPacks[i].amount) + kPacks[i].english,
                        {0.5f, 0.74f - 0.13f * static_cast<float>(i)}, {600, 100}, palette::kGreen, [buy = kPacks[i].buy, &world = root.world()] {
                            // The wallet is looked up at the press, not held from the build, and
                            // without one the press does nothing. buy is copied into the callback
                            // because the table is local to this function.
                            if (UIManager* wallet = UIManager::UIInstance(world).get()) (wallet->*buy)(true);
                        });
        // The count is passed along with the word id, since the id alone stands for the word
        // without its number.
        Localize(pack, kPacks[i].wordId, kPacks[i].amount);
    }
    // Back to the offer (its count shows what was bought), or end the run.
    Localize(ButtonWithLabel(*box, "Back", "Back", {0.28f, 0.1f}, {360, 100}, palette::kBlue,
                    OnGameOver(ui, [](GameOverUI& g) { g.TurnOn(); })), "BackID");
    Localize(ButtonWithLabel(*box, "NoThanks", "No thanks", {0.72f, 0.1f}, {360, 100}, palette::kGrey,
                    OnGameOver(ui, [](GameOverUI& g) { g.ShowGameOverPanel(); })), "NoThanksID");
    store.SetActive(false);
    ui.reviveStore = store;
}

// Shows the result of the run and the ways out of it. It is also the panel that the replay view
// returns to and puts its button on, so the box has to exist before AddLossReplayView is called.
void AddGameOverPanel(GameObject& root, GameOverUI& ui) {
    GameObject* box = nullptr;
    GameObject& panel = Screen(root, "GameOverPanel", {900, 900}, &box);
    Localize(Label(*box, "Title", "Game Over", {0.5f, 0.88f}, {860, 120}, 84), "GameOverID").color = palette::kGold;
    Localize(Label(*box, "ScoreCaption", "Score", {0.3f, 0.7f}, {400, 70}, 48, TextAlign::Left), "ScoreID");
    // Captions are aligned left and values right, with centres at 0.3 and 0.7. In the 900 wide box
    // the caption starts 70 from the left edge and the value ends 70 from the right.
    ui.scoreText = Label(*box, "Score", "0", {0.7f, 0.7f}, {400, 90}, 64, TextAlign::Right);
    Localize(Label(*box, "CoinsCaption", "Bytes", {0.3f, 0.58f}, {400, 70}, 48, TextAlign::Left), "BytesID");
    ui.coinsText = Label(*box, "Coins", "0", {0.7f, 0.58f}, {400, 90}, 64, TextAlign::Right);
    ui.coinsText->color = palette::kGold;
    // The 1 here and the 0 for Home agree with kGamePlayScene and kHomeScene in scenes.h. They are
    // written as plain numbers, so they have to be changed by hand if the build list is
    // renumbered.
    Localize(ButtonWithLabel(*box, "PlayAgain", "Play again", {0.5f, 0.4f}, {640, 110}, palette::kGreen,
                    OnGameOver(ui, [](GameOverUI& g) { g.LoadScene(1); })), "PlayAgainID");
    // "Why did I lose?" shares this row (loss_replay_view.cpp).
    Localize(ButtonWithLabel(*box, "Home", "Home", {0.272f, 0.26f}, {230, 100}, palette::kBlue,
                    OnGameOver(ui, [](GameOverUI& g) { g.LoadScene(0); })), "HomeID");
    Localize(ButtonWithLabel(*box, "Rate", "Rate", {0.31f, 0.12f}, {300, 100}, palette::kGrey,
                    OnGameOver(ui, [](GameOverUI& g) { g.OnRateButtonClicked(); })), "RateID");
    Localize(ButtonWithLabel(*box, "Share", "Share", {0.69f, 0.12f}, {300, 100}, palette::kGrey,
                    OnGameOver(ui, [](GameOverUI& g) { g.OnShareButtonClicked(); })), "ShareID");
    ui.storePage = kStorePage;
    panel.SetActive(false);
    ui.gameOverPanel = panel;
    // The view gets the same root, so LossReplayUI and GameOverUI end up on one object. The panel
    // is already hidden by now, and the extra button simply joins its box.
    AddLossReplayView(root, *box, panel, root.world().FindByPath(object_name::kHud));
}

// Builds one captioned row. music picks the word id, the switch's object name and the sound it
// controls, while centre is only the row's object name. The toggle is returned so that the caller
// can set its starting position.
Toggle& SoundSwitch(GameObject& box, const char* centre, const char* caption, float y, bool music) {
    GameObject& row = box.world().CreateObject(centre, &box);
    row.AddComponent<UIRect>().SetCentered({0.5f, y}, {700, 110});
    Localize(Label(row, "Caption", caption, {0.35f, 0.5f}, {420, 90}, 48, TextAlign::Left), music ? "MusicOffID" : "EffectsOffID");
    GameObject& switchObject = box.world().CreateObject(music ? "MusicButton" : "SfxButton", &row);
    switchObject.AddComponent<UIRect>().SetCentered({0.85f, 0.5f}, {110, 110});
    auto& toggle = switchObject.AddComponent<Toggle>();
    World& world = box.world();
    // The listener is in place before the caller sets the position, which is why the caller uses
    // SetIsOnWithoutNotify: a notifying change would call SetSoundSwitch while the canvas is still
    // being built. The toggle's value means "off", so true silences.
    toggle.AddListener([&world, music](bool soundOff) { SetSoundSwitch(world, music, soundOff); });
    return toggle;
}

// This is a root canvas, not a Screen under the run screens, because it needs the higher sort
// order. The backdrop and the empty Button therefore go on the canvas itself. Resume is sent to
// PauseControl, Quit to PauseAndScenes.
void AddPauseCanvas(World& world, PauseAndScenes& pauseAndScenes, PauseControl& control) {
    GameObject& canvas = Root(world, kPauseCanvasName, kPauseOrder);
    canvas.AddComponent<Image>().color = kBackdrop;
    canvas.AddComponent<Button>();
    GameObject& box = Panel(canvas, "Box", {0.5f, 0.5f}, {860, 860}, palette::kPanelColour);
    box.AddComponent<GrowsWithText>().room = kBoxRoom;
    Localize(Label(box, "Title", "Paused", {0.5f, 0.88f}, {800, 120}, 84), "PauseID").color = palette::kGold;
    const Ref<PauseAndScenes> manager(pauseAndScenes);
    Localize(ButtonWithLabel(box, "Resume", "Resume", {0.5f, 0.68f}, {600, 120}, palette::kGreen, [resume = Ref<PauseControl>(control)] {
        if (PauseControl* c = resume.get()) c->Resume();
    }), "ResumeID");
    // On means the sound is off, as the saved level says.
    SoundSwitch(box, "MusicCenter", "Music off", 0.48f, true).SetIsOnWithoutNotify(IsSoundOff(world, true));
    // Takes its position from the saved setting in the same way as the music row.
    SoundSwitch(box, "SfxCenter", "Effects off", 0.34f, false).SetIsOnWithoutNotify(IsSoundOff(world, false));
    Localize(ButtonWithLabel(box, "QuitToMenu", "Quit to menu", {0.5f, 0.12f}, {600, 110}, palette::kBlue, [manager] {
        if (PauseAndScenes* m = manager.get()) m->QuitToMenu();
    }), "QuitToMenuID");
    canvas.SetActive(false);
    // Gives PauseAndScenes the canvas, which is inactive from the line above until something
    // switches it on.
    pauseAndScenes.cnvPause = canvas;
}

// Captions on the HUD: the score and coins carry labels, the best score stands under them,
// and the pause button sits between the lives and the score.
void AddHudLabels(World& world, GameObject& hud, PauseAndScenes& pauseAndScenes) {
    Localize(Label(hud, "ScoreCaption", "SCORE", {0.8f, 0.975f}, {360, 40}, 30, TextAlign::Right), "ScoreCapsID").color = palette::kGold;
    GameObject& coin = hud.world().CreateObject("CoinIcon", &hud);
    coin.AddComponent<UIRect>().SetCentered({0.8f, 0.88f}, {56, 56}, {150, 0});
    auto& coinImage = coin.AddComponent<Image>();
    coinImage.sprite = "coin";
    coinImage.color = palette::kGold;
    // Read once while the HUD is built, so the label keeps the best score from before this run.
    // Adding 0.5 before the cast rounds to the nearest whole number: 1234.6 shows as 1235, 1234.4
    // as 1234.
    const float best = world.store().GetFloat("HighScore");
    Label(hud, "Best", WordText(world, "BestID", "BEST") + " " + std::to_string(static_cast<long long>(best + 0.5f)),
          {0.8f, 0.83f}, {360, 50}, 34,
          TextAlign::Right);
    const Ref<PauseAndScenes> manager(pauseAndScenes);
    // The button is a panel given a round sprite, with the pause sign as a child object, so the
    // sign has its own size of 60 inside the 110 circle.
    GameObject& pause = Panel(hud, "PauseButton", {0.5f, 0.95f}, {110, 110}, Color{0, 0, 0, 0.45f});
    pause.GetComponent<Image>()->sprite = "round";
    GameObject& icon = hud.world().CreateObject("Icon", &pause);
    icon.AddComponent<UIRect>().SetCentered({0.5f, 0.5f}, {60, 60});
    icon.AddComponent<Image>().sprite = "pause";
    pause.AddComponent<Button>().AddListener([manager] {
        if (PauseAndScenes* m = manager.get()) m->PauseGame(true);
    });
}

// Connects the HUD's BasicGameplayUI to the wallet, the "Out of lives!" text and the inventory
// buttons, then adds the PauseControl. The HUD must already carry a BasicGameplayUI. The returned
// control is what the pause canvas needs for its Resume button.
PauseControl& WireHud(GameObject& hud, UIManager& wallet, PauseAndScenes& pauseAndScenes) {
    auto* gameplay = hud.GetComponent<BasicGameplayUI>();
    gameplay->uiManager = wallet;
    Text& lose = Localize(Label(hud, "LoseText", "Out of lives!", {0.5f, 0.66f}, {900, 140}, 96), "OutOfLivesID");
    lose.color = kLoseRed;
    gameplay->loseText = lose.gameObject();
    const Ref<BasicGameplayUI> self(*gameplay);
    struct Inventory {
        const char* name;
        Ref<GameObject> BasicGameplayUI::*field;
        void (BasicGameplayUI::*spend)();
    };
    // Each row joins an object name on the HUD with the field that keeps the button and the method
    // a press calls. The names don't match throughout: "HoverButton" belongs to the JetPack field.
    const Inventory kButtons[] = {{"HoverButton", &BasicGameplayUI::invButton_JetPack, &BasicGameplayUI::ActivateJectpack},
                                  {"ShieldButton", &BasicGameplayUI::invButton_Shield, &BasicGameplayUI::ActivateShield},
                                  {"MagnetButton", &BasicGameplayUI::invButton_Magnet, &BasicGameplayUI::ActivateMagnet}};
    for (const Inventory& entry : kButtons) {
        GameObject* button = hud.Find(entry.name);
        // A HUD without this button is accepted: its field stays unset and the other rows are
        // still wired.
        if (!button) continue;
        gameplay->*entry.field = *button;
        if (Button* press = button->GetComponent<Button>())
            press->AddListener([self, spend = entry.spend] {
                // The object and the method are both chosen at run time, hence the call through a
                // member pointer. spend is a copy, since the table ends with this function.
                if (BasicGameplayUI* ui = self.get()) (ui->*spend)();
            });
    }
    auto& pause = hud.AddComponent<PauseControl>();
    pause.pauseScreens = pauseAndScenes;
    return pause;
}

}  // namespace

// Call it once the HUD and the managers exist; the run scenes in scenes.cpp do so after their
// scene and economy builders.
void AddRunScreens(World& world) {
    GameObject* hud = world.FindByPath(object_name::kHud);
    GameObject* managers = world.FindByPath(kManagersName);
    UIManager* wallet = managers ? managers->GetComponent<UIManager>() : nullptr;
    PauseAndScenes* pauseAndScenes = managers ? managers->GetComponent<PauseAndScenes>() : nullptr;
    // Checked before anything is created, so a scene lacking one of the three gets an error in the
    // log and none of the screens, rather than half of them.
    if (!hud || !wallet || !pauseAndScenes) {
        world.log().Error("The run screens need the HUD and the wallet's managers");
        return;
    }
    // Comes first because AddPauseCanvas, at the end, needs the PauseControl made here.
    PauseControl& pause = WireHud(*hud, *wallet, *pauseAndScenes);
    AddHudLabels(world, *hud, *pauseAndScenes);
    // After the labels: the pause button is one of them.
    AddBindingHints(*hud);
    AddCaptionBoard(*hud);

    GameObject& root = Root(world, kRunScreensName, kRunScreensOrder);
    // Has to exist before the three builders below, which store their panels and texts in it and
    // bind their buttons to it.
    auto& ui = root.AddComponent<GameOverUI>();
    AddRevivePanel(root, ui);
    AddReviveStore(root, ui);
    AddGameOverPanel(root, ui);
    AddPauseCanvas(world, *pauseAndScenes, pause);
}

}  // namespace qv
