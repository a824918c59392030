/*
 * Builds the menu's economy objects in code and wires them to the components that run them. Each
 * builder creates its panel, adds the controlling component, then stores the labels, images and
 * buttons it makes in that component's fields. Presses travel the other way: a button's handler
 * holds a Ref to the component, tests it and calls one method. The managers come first, because
 * the shop needs the wallet both for its pack buttons and for its low-coins warning. Some buttons
 * are left with empty handlers and returned for the caller to wire.
 */
#include "content/progress/economy_home.h"

#include <string>
#include <vector>

#include "common/ui_palette.h"
#include "content/progress/economy_widgets.h"
#include "content/progress/mission_catalogue.h"
#include "platform/world.h"
#include "progress/cooldown_timer.h"
#include "progress/game_manager.h"
#include "progress/mission_controller.h"
#include "progress/missions_list.h"
#include "progress/score_list_item.h"
#include "progress/shop_stock.h"
#include "progress/top_score_marks.h"
#include "progress/store_confirmation.h"
#include "progress/ui_manager.h"
#include "screens/menu_screens.h"
#include "screens/pause_and_scenes.h"
#include "services/localized_text.h"

namespace qv {

namespace {

using namespace economy_ui;

const Color kVerifiedGreen = Color::Hex(0x5ED47A);
// Shared by the missions panel, the shop and the two layers laid over the shop, so a change here
// keeps those layers covering it fully.
const Vec2 kPanelSize{1040, 760};
// Four hours between chest openings.
constexpr float kChestWaitMs = 4 * 3600 * 1000.0f;

}  // namespace

// The wallet starts first so that it knows which scene it is in before the GameManager loads
// it; the menu screens start between them, as the menu manager's start-up steps.
SceneManagers AddManagers(World& world) {
    // One object carries all four components, in the start order given above; adding them in
    // another order would change it.
    GameObject& managers = world.CreateObject(kManagersName);
    auto& ui = managers.AddComponent<UIManager>();
    auto& menuScreens = managers.AddComponent<MenuScreens>();
    auto& pauseAndScenes = managers.AddComponent<PauseAndScenes>();
    auto& gm = managers.AddComponent<GameManager>();
    // Each needs the other, so the links are set once both exist.
    ui.GMInstance = gm;
    gm.UIInstance = ui;
    // The result holds plain references, good only while the managers object lives. The
    // GameManager is not among them.
    return {ui, menuScreens, pauseAndScenes};
}

void AddChest(GameObject& parent, Vec2 anchor) {
    GameObject& chest = Panel(parent, "Chest", anchor, {280, 110}, Color::Hex(0x8A5A18));
    // The button sits on the panel itself, so the whole chest takes the press, not just its label.
    auto& button = chest.AddComponent<Button>();
    Localize(Label(chest, "Label", "Reward Chest", {0.5f, 0.7f}, {270, 52}, 34), "RewardChestID");
    auto& timer = chest.AddComponent<CooldownTimer>();
    // The wait is 14,400,000 ms, still below 2^24 = 16,777,216, up to which a float holds every
    // whole number. A wait above about 4.6 hours could lose single milliseconds.
    timer.msToWait = kChestWaitMs;
    timer.chestTimerText = Label(chest, "ChestTimer", "Ready!", {0.5f, 0.25f}, {270, 44}, 30);
    button.AddListener([t = Ref<CooldownTimer>(timer)] {
        if (t) t->OnRewardedVideoButtonClicked();
    });
}

GameObject& AddMissionsPanel(GameObject& canvas) {
    GameObject& panel = Panel(canvas, "MissionsPanel", {0.5f, 0.5f}, kPanelSize, palette::kPanelColour);
    auto& list = panel.AddComponent<MissionsList>();
    list.missions = MissionCatalogue();
    Localize(Label(panel, "Title", "Missions", {0.5f, 0.93f}, {1000, 80}, 56), "MissionsID").color = palette::kGold;
    // Rows centre at 0.72, 0.49 and 0.26 of the panel's height. A step of 0.23 is about 175 of 760
    // pixels, which leaves some 10 between rows 165 high. A fourth row would run into the
    // Achievements button.
    for (int slot = 0; slot < 3; ++slot) {
        GameObject& row = Panel(panel, "Slot" + std::to_string(slot), {0.5f, 0.72f - 0.23f * slot}, {1000, 165}, palette::kRowColour);
        auto& controller = row.AddComponent<MissionController>();
        // Counted from 0, and the same as this controller's place in missionHolders, since the
        // rows are appended in slot order.
        controller.missionNumber = slot;
        controller.nullImage = "close";
        GameObject& icon = Panel(row, "Image", {0.065f, 0.5f}, {110, 110}, Color{1, 1, 1, 1});
        // The dereference relies on Panel having put an Image on its object; the reward icon below
        // does the same.
        controller.missionImage = *icon.GetComponent<Image>();
        // Name and description end short of the progress and reward column, in any language.
        controller.missionName = Label(row, "Name", "", {0.38f, 0.81f}, {520, 50}, 40, TextAlign::Left);
        // A long description wraps to two lines: its box holds them between the name and the bar.
        controller.missionDescription = Label(row, "Description", "", {0.38f, 0.46f}, {520, 52}, 30, TextAlign::Left);
        GameObject& slider = row.world().CreateObject("Progress", &row);
        // The bar ends short of the reward, so its knob at the full end leaves "300 Bytes" whole.
        slider.AddComponent<UIRect>().SetCentered({0.37f, 0.15f}, {500, 26});
        controller.progressSlider = slider.AddComponent<Slider>();
        controller.sliderProgressText = Label(row, "ProgressText", "", {0.74f, 0.45f}, {150, 56}, 34);
        GameObject& rewardIcon = Panel(row, "RewardImage", {0.74f, 0.78f}, {56, 56}, palette::kGold);
        controller.rewardImage = *rewardIcon.GetComponent<Image>();
        controller.rewardAmountText = Label(row, "RewardText", "", {0.74f, 0.18f}, {150, 50}, 28);
        // The empty handler only fills the parameter; the real one is added below. Collect is kept
        // as a named reference because its object is also stored as the controller's
        // completeButton.
        Button& collect = Localize(ButtonWithLabel(row, "Collect", "Collect", {0.91f, 0.5f}, {150, 100}, palette::kGreen, [] {}), "CollectID");
        collect.AddListener([c = Ref<MissionController>(controller)] {
            if (c) c->CollectReward();
        });
        controller.completeButton = collect.gameObject();
        list.missionHolders.emplace_back(controller);
        // Read from the right, the icon leads on the right and Collect ends on the left.
        row.AddComponent<MirroredRows>();
    }
    Localize(ButtonWithLabel(panel, "Achievements", "Achievements", {0.5f, 0.07f}, {420, 80}, palette::kBlue,
                             [l = Ref<MissionsList>(list)] {
                                 if (l) l->OnAchievementsButtonClicked();
                             }),
             "AchievementsID");
    return panel;
}

// Makes ten fixed rows with placeholder text and leaves the filling to the components. Row names
// count from 1, as the ranks do, while marks counts from 0, so Row1's mark is marks[0].
GameObject& AddTopScoreList(GameObject& parent) {
    GameObject& list = parent.world().CreateObject("ScoreList", &parent);
    list.AddComponent<UIRect>().SetStretched();
    auto& marks = list.AddComponent<TopScoreMarks>();
    // Rank, name, the "verified" mark and score side by side, none of them overlapping; each
    // label no taller than a row's step, so a larger text size cannot reach the next row.
    for (int rank = 1; rank <= 10; ++rank) {
        GameObject& row = list.world().CreateObject("Row" + std::to_string(rank), &list);
        // Rank 1 centres at 0.845 and rank 10 at 0.08. The step of 0.085 is a share of the
        // parent's height, so a parent lower than about 541 pixels would make rows 46 high
        // overlap.
        row.AddComponent<UIRect>().SetCentered({0.5f, 0.93f - 0.085f * static_cast<float>(rank)}, {900, 46});
        auto& item = row.AddComponent<ScoreListItem>();
        // Across the 900 pixels the rank spans 7 to 137, the name 143 to 433, the mark 443 to 663
        // and the score 673 to 893. Widening one column means moving its neighbours.
        item.RankText = Label(row, "Rank", "", {0.08f, 0.5f}, {130, 46}, 36);
        item.PlayerNameText = Label(row, "Name", "-", {0.32f, 0.5f}, {290, 46}, 36);
        Text& mark = Label(row, "Verified", "", {0.615f, 0.5f}, {220, 46}, 28);
        mark.color = kVerifiedGreen;
        marks.marks.emplace_back(mark);
        item.PlayerScoreText = Label(row, "Score", "-", {0.87f, 0.5f}, {220, 46}, 36);
    }
    return list;
}

namespace {

// An item's button and, beside it, how many the player holds.
void AddShopItem(GameObject& page, const char* item, const char* caption, const char* wordId, float y,
                 Ref<Text>& stock, const Ref<StoreConfirmation>& dialog) {
    // The item text is both part of the button's name and the key given to CheckPurchase, so
    // renaming it changes what is asked for. The handler keeps the bare pointer, so pass a literal
    // or other text that outlives the button.
    Localize(ButtonWithLabel(page, std::string("Buy") + item, caption, {0.42f, y}, {640, 100}, palette::kBlue,
                             [dialog, item] {
                                 if (dialog) dialog->CheckPurchase(item);
                             }),
             wordId);
    // stock refers to a field of ShopStock, so this assignment is what links the label to it.
    stock = Label(page, std::string(item) + "Count", "", {0.86f, y}, {250, 80}, 34);
}

}  // namespace

// Builds the item page, the pack page, the warning and the confirmation dialog under one panel.
// The dialog component is added first because the buttons capture a Ref to it, while its own
// fields are filled in as the parts get made.
ShopPanel AddShop(GameObject& canvas, UIManager& ui) {
    GameObject& panel = Panel(canvas, "StorePanel", {0.5f, 0.5f}, kPanelSize, palette::kPanelColour);
    auto& confirmation = panel.AddComponent<StoreConfirmation>();
    const Ref<StoreConfirmation> dialog(confirmation);
    Localize(Label(panel, "Title", "Store", {0.5f, 0.93f}, {1000, 80}, 56), "StoreID").color = palette::kGold;

    GameObject& items = panel.world().CreateObject("ItemStore", &panel);
    items.AddComponent<UIRect>().SetStretched();
    // The stock shows on every item, whatever the wallet's own count texts do (the magnet's hides).
    auto& stock = items.AddComponent<ShopStock>();
    AddShopItem(items, "Magnet", "5 Magnets - 1000 Bytes", "ShopMagnetsID", 0.75f, stock.magnets, dialog);
    AddShopItem(items, "Shield", "5 Shields - 5000 Bytes", "ShopShieldsID", 0.6f, stock.shields, dialog);
    AddShopItem(items, "JetPack", "5 Jetpacks - 2500 Bytes", "ShopJetPacksID", 0.45f, stock.jetPacks, dialog);
    AddShopItem(items, "Revive", "1 Revive - 10000 Bytes", "ShopReviveID", 0.3f, stock.revives, dialog);

    GameObject& packs = panel.world().CreateObject("CoinStore", &panel);
    packs.AddComponent<UIRect>().SetStretched();
    // The pointer to a wallet method lets one loop wire eight buttons that each call a different
    // purchase.
    struct Pack {
        const char* amount;
        const char* wordId;
        const char* english;
        void (UIManager::*buy)(bool);
    };
    const Pack kPacks[] = {
        {"1000 ", "BytesID", "Bytes", &UIManager::Buy1000Coins},
        {"10000 ", "BytesID", "Bytes", &UIManager::Buy10000Coins},
        {"50000 ", "BytesID", "Bytes", &UIManager::Buy50000Coins},
        {"100000 ", "BytesID", "Bytes", &UIManager::Buy100000Coins},
        {"1 ", "ReviveID", "Revive", &UIManager::Buy1Revive},
        {"3 ", "RevivesID", "Revives", &UIManager::Buy3Revive},
        {"5 ", "RevivesID", "Revives", &UIManager::Buy5Revive},
        {"10 ", "RevivesID", "Revives", &UIManager::Buy10Revive},
    };
    for (size_t i = 0; i < std::size(kPacks); ++i) {
        // The first four packs fill the left column and the rest the right, four to a column. Pack
        // 5 lands at x 0.73 and y 0.76 - 0.15 = 0.61.
        const float x = i < 4 ? 0.27f : 0.73f;
        const float y = 0.76f - 0.15f * static_cast<float>(i % 4);
        const Pack& pack = kPacks[i];
        // The method pointer is copied into the handler because kPacks is a local table, gone by
        // the time a button is pressed.
        Button& button = ButtonWithLabel(packs, std::string("Pack") + std::to_string(i),
                                         std::string(pack.amount) + pack.english, {x, y},
                                         {460, 100}, palette::kGreen, [w = Ref<UIManager>(ui), buy = kPacks[i].buy] {
                                             if (UIManager* wallet = w.get()) (wallet->*buy)(true);
                                         });
        // The id names only the word, so the amount goes along separately, with the trailing space
        // that parts the two.
        Localize(button, pack.wordId, pack.amount);
        // Wallet buttons follow the order of kPacks, so reordering the table changes which button
        // each index means. packButtons must have room for every pack.
        ui.packButtons[i] = button;
    }
    // The item page stays active, so the shop starts on items.
    packs.SetActive(false);

    Button& swap = ButtonWithLabel(panel, "SwapStore", "Buy More Bytes", {0.5f, 0.08f}, {480, 90}, palette::kBlue, [dialog] {
        if (dialog) dialog->SwapStore();
    });
    // ButtonWithLabel returns the button and not its label, so the text is looked up among the
    // children.
    confirmation.swapStoresText = swap.gameObject().GetComponentInChildren<Text>(true);
    confirmation.itemStore = items;
    confirmation.coinStore = packs;

    // The low-coins warning, with a way to the packs and a way back: over the whole shop, whose
    // presses it takes, so no item shows half under it.
    GameObject& warning = Panel(panel, "LowCoinsWarning", {0.5f, 0.5f}, kPanelSize, Color::Hex(0x3A1E28));
    warning.AddComponent<Button>().cover = true;
    Localize(Label(warning, "Text", "Not enough Bytes!", {0.5f, 0.62f}, {700, 90}, 48), "NotEnoughBytesID").color = Color::Hex(0xFF5A5A);
    // This button and Back do nothing yet; both are returned in ShopPanel so that the caller can
    // decide where they lead.
    Button& goShop = Localize(ButtonWithLabel(warning, "GoShop", "Buy Bytes", {0.3f, 0.4f}, {300, 100}, palette::kGreen, [] {}), "BuyBytesID");
    Button& back = Localize(ButtonWithLabel(warning, "Back", "Back", {0.7f, 0.4f}, {300, 100}, palette::kBlue, [] {}), "BackID");
    // The wallet holds the warning, which starts hidden.
    ui.lowCoinsWarning = warning;
    warning.SetActive(false);

    GameObject& cover = Panel(panel, "StoreDisable", {0.5f, 0.5f}, kPanelSize, Color{0, 0, 0, 0.6f});
    cover.AddComponent<Button>().cover = true;  // takes the presses meant for the shop below
    cover.SetActive(false);
    // The dialog keeps the cover and the box for itself; neither is part of the returned
    // ShopPanel.
    confirmation.storeDisable = cover;
    GameObject& box = Panel(panel, "ConfirmationBox", {0.5f, 0.5f}, {900, 480}, palette::kRowColour);
    confirmation.ConfirmationBox = box;
    confirmation.dialogue = Label(box, "Dialogue", "", {0.5f, 0.68f}, {840, 220}, 42);
    // Both answers go to the same dialog component, which also holds the two buttons.
    confirmation.button1 = ButtonWithLabel(box, "Button1", "Yes", {0.3f, 0.2f}, {320, 120}, palette::kGreen, [dialog] {
        if (dialog) dialog->Yes();
    });
    confirmation.button2 = ButtonWithLabel(box, "Button2", "No", {0.7f, 0.2f}, {320, 120}, palette::kRed, [dialog] {
        if (dialog) dialog->CloseConfirmation();
    });
    // The order must match the fields of ShopPanel: four of them share one type, so swapping two
    // would still compile.
    return {panel, items, packs, warning, goShop, back};
}

// The returned references are dropped; the managers object stays in the world.
void AddEconomyRun(World& world) { AddManagers(world); }

}  // namespace qv
