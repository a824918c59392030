#include "content/progress/economy_home.h"

#include <string>
#include <vector>

#include "content/progress/economy_widgets.h"
#include "content/progress/mission_catalogue.h"
#include "platform/world.h"
#include "progress/cooldown_timer.h"
#include "progress/game_manager.h"
#include "progress/mission_controller.h"
#include "progress/missions_list.h"
#include "progress/score_list_item.h"
#include "progress/store_confirmation.h"
#include "progress/ui_manager.h"

namespace qv {

namespace {

using namespace economy_ui;

const Color kPanelColour = Color::Hex(0x1B2A41);
const Color kRowColour = Color::Hex(0x24324A);
const Color kGreen = Color::Hex(0x2E9E5B);
const Color kBlue = Color::Hex(0x2F6FD0);
const Color kGold = Color::Hex(0xFFC729);
// Four hours between chest openings.
constexpr float kChestWaitMs = 4 * 3600 * 1000.0f;

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// The manager pair, wired to each other; the UIManager starts first so that it knows which
// scene it is in before the GameManager loads the wallet.
UIManager& AddManagers(World& world) {
    GameObject& managers = world.CreateObject(kManagersName);
    auto& ui = managers.AddComponent<UIManager>();
    auto& gm = managers.AddComponent<GameManager>();
    ui.GMInstance = gm;
    gm.UIInstance = ui;
    return ui;
}

void AddChest(GameObject& canvas) {
    GameObject& chest = Panel(canvas, "Chest", {0.88f, 0.9f}, {320, 130}, Color::Hex(0x8A5A18));
    auto& button = chest.AddComponent<Button>();
    Label(chest, "Label", "Reward Chest", {0.5f, 0.5f}, {320, 130}, 40);
    auto& timer = chest.AddComponent<CooldownTimer>();
    timer.msToWait = kChestWaitMs;
    timer.chestTimerText = Label(canvas, "ChestTimer", "Ready!", {0.88f, 0.82f}, {320, 70}, 40);
    button.AddListener([t = Ref<CooldownTimer>(timer)] {
        if (t) t->OnRewardedVideoButtonClicked();
    });
}

GameObject& AddMissionsPanel(GameObject& canvas) {
    GameObject& panel = Panel(canvas, "MissionsPanel", {0.5f, 0.54f}, {1400, 820}, kPanelColour);
    auto& list = panel.AddComponent<MissionsList>();
    list.missions = MissionCatalogue();
    Label(panel, "Title", "Missions", {0.5f, 0.93f}, {1400, 90}, 60).color = kGold;
    for (int slot = 0; slot < 3; ++slot) {
        GameObject& row = Panel(panel, "Slot" + std::to_string(slot), {0.5f, 0.74f - 0.24f * slot}, {1340, 180}, kRowColour);
        auto& controller = row.AddComponent<MissionController>();
        controller.missionNumber = slot;
        controller.nullImage = "close";
        GameObject& icon = Panel(row, "Image", {0.06f, 0.5f}, {130, 130}, Color{1, 1, 1, 1});
        controller.missionImage = *icon.GetComponent<Image>();
        controller.missionName = Label(row, "Name", "", {0.35f, 0.75f}, {700, 70}, 44, TextAlign::Left);
        controller.missionDescription = Label(row, "Description", "", {0.35f, 0.45f}, {700, 60}, 34, TextAlign::Left);
        GameObject& slider = row.world().CreateObject("Progress", &row);
        slider.AddComponent<UIRect>().SetCentered({0.35f, 0.15f}, {700, 30});
        controller.progressSlider = slider.AddComponent<Slider>();
        controller.sliderProgressText = Label(row, "ProgressText", "", {0.7f, 0.45f}, {220, 60}, 40);
        GameObject& rewardIcon = Panel(row, "RewardImage", {0.8f, 0.72f}, {70, 70}, kGold);
        controller.rewardImage = *rewardIcon.GetComponent<Image>();
        controller.rewardAmountText = Label(row, "RewardText", "", {0.8f, 0.35f}, {220, 60}, 34);
        Button& collect = ButtonWithLabel(row, "Collect", "Collect", {0.93f, 0.5f}, {170, 110}, kGreen, [] {});
        collect.AddListener([c = Ref<MissionController>(controller)] {
            if (c) c->CollectReward();
        });
        controller.completeButton = collect.gameObject();
        list.missionHolders.emplace_back(controller);
    }
    ButtonWithLabel(panel, "Achievements", "Achievements", {0.3f, 0.06f}, {420, 90}, kBlue,
                    [l = Ref<MissionsList>(list)] {
                        if (l) l->OnAchievementsButtonClicked();
                    });
    return panel;
}

GameObject& AddTopScores(GameObject& canvas) {
    GameObject& panel = Panel(canvas, "TopScorePanel", {0.5f, 0.54f}, {1200, 820}, kPanelColour);
    Label(panel, "Title", "Top Scores", {0.5f, 0.93f}, {1100, 90}, 60).color = kGold;
    GameObject& list = panel.world().CreateObject("ScoreList", &panel);
    list.AddComponent<UIRect>().SetStretched();
    for (int rank = 1; rank <= 10; ++rank) {
        GameObject& row = list.world().CreateObject("Row" + std::to_string(rank), &list);
        row.AddComponent<UIRect>().SetCentered({0.5f, 0.86f - 0.075f * rank}, {1100, 64});
        auto& item = row.AddComponent<ScoreListItem>();
        item.RankText = Label(row, "Rank", "", {0.1f, 0.5f}, {160, 60}, 40);
        item.PlayerNameText = Label(row, "Name", "-", {0.45f, 0.5f}, {500, 60}, 40);
        item.PlayerScoreText = Label(row, "Score", "-", {0.85f, 0.5f}, {300, 60}, 40);
    }
    return panel;
}

void AddShopItem(GameObject& page, UIManager& ui, const char* item, const char* caption, float y, Ref<Text>* count,
                 const Ref<StoreConfirmation>& dialog) {
    ButtonWithLabel(page, std::string("Buy") + item, caption, {0.4f, y}, {700, 110}, kBlue, [dialog, item] {
        if (dialog) dialog->CheckPurchase(item);
    });
    if (count) *count = Label(page, std::string(item) + "Count", "0", {0.85f, y}, {200, 90}, 48);
    (void)ui;
}

GameObject& AddShop(GameObject& canvas, UIManager& ui) {
    GameObject& panel = Panel(canvas, "StorePanel", {0.5f, 0.54f}, {1400, 820}, kPanelColour);
    auto& confirmation = panel.AddComponent<StoreConfirmation>();
    const Ref<StoreConfirmation> dialog(confirmation);
    Label(panel, "Title", "Shop", {0.5f, 0.93f}, {1400, 90}, 60).color = kGold;

    GameObject& items = panel.world().CreateObject("ItemStore", &panel);
    items.AddComponent<UIRect>().SetStretched();
    AddShopItem(items, ui, "Magnet", "5 Magnets - 1000 Bytes", 0.75f, &ui.txtMagnet, dialog);
    AddShopItem(items, ui, "Shield", "5 Shields - 5000 Bytes", 0.6f, &ui.txtShield, dialog);
    AddShopItem(items, ui, "JetPack", "5 Jetpacks - 2500 Bytes", 0.45f, &ui.txtJetpack, dialog);
    AddShopItem(items, ui, "Revive", "1 Revive - 10000 Bytes", 0.3f, nullptr, dialog);

    GameObject& packs = panel.world().CreateObject("CoinStore", &panel);
    packs.AddComponent<UIRect>().SetStretched();
    struct Pack {
        const char* caption;
        void (UIManager::*buy)(bool);
    };
    const Pack kPacks[] = {
        {"1000 Bytes", &UIManager::Buy1000Coins},   {"10000 Bytes", &UIManager::Buy10000Coins},
        {"50000 Bytes", &UIManager::Buy50000Coins}, {"100000 Bytes", &UIManager::Buy100000Coins},
        {"1 Revive", &UIManager::Buy1Revive},       {"3 Revives", &UIManager::Buy3Revive},
        {"5 Revives", &UIManager::Buy5Revive},      {"10 Revives", &UIManager::Buy10Revive},
    };
    for (size_t i = 0; i < std::size(kPacks); ++i) {
        const float x = i < 4 ? 0.28f : 0.72f;
        const float y = 0.75f - 0.15f * static_cast<float>(i % 4);
        Button& button = ButtonWithLabel(packs, std::string("Pack") + std::to_string(i), kPacks[i].caption, {x, y},
                                         {600, 110}, kGreen, [w = Ref<UIManager>(ui), buy = kPacks[i].buy] {
                                             if (UIManager* wallet = w.get()) (wallet->*buy)(true);
                                         });
        ui.packButtons[i] = button;
    }
    packs.SetActive(false);

    Button& swap = ButtonWithLabel(panel, "SwapStore", "Buy More Bytes", {0.5f, 0.08f}, {520, 100}, kBlue, [dialog] {
        if (dialog) dialog->SwapStore();
    });
    confirmation.swapStoresText = swap.gameObject().GetComponentInChildren<Text>(true);
    confirmation.itemStore = items;
    confirmation.coinStore = packs;

    Text& warning = Label(panel, "LowCoinsWarning", "Not enough Bytes!", {0.5f, 0.18f}, {900, 80}, 48);
    warning.color = Color::Hex(0xFF5A5A);
    ui.lowCoinsWarning = warning.gameObject();

    GameObject& cover = Panel(panel, "StoreDisable", {0.5f, 0.5f}, {1400, 820}, Color{0, 0, 0, 0.6f});
    cover.AddComponent<Button>();  // takes the presses meant for the shop below
    cover.SetActive(false);
    confirmation.storeDisable = cover;
    GameObject& box = Panel(panel, "ConfirmationBox", {0.5f, 0.5f}, {1000, 520}, kRowColour);
    confirmation.ConfirmationBox = box;
    confirmation.dialogue = Label(box, "Dialogue", "", {0.5f, 0.68f}, {940, 220}, 44);
    confirmation.button1 = ButtonWithLabel(box, "Button1", "Yes", {0.3f, 0.2f}, {320, 120}, kGreen, [dialog] {
        if (dialog) dialog->Yes();
    });
    confirmation.button2 = ButtonWithLabel(box, "Button2", "No", {0.7f, 0.2f}, {320, 120}, Color::Hex(0xB03A3A), [dialog] {
        if (dialog) dialog->CloseConfirmation();
    });
    return panel;
}

}  // namespace

void AddEconomyHome(World& world) {
    UIManager& ui = AddManagers(world);
    GameObject& canvas = world.CreateObject(kEconomyCanvasName);
    canvas.AddComponent<Canvas>().sortOrder = 10;
    canvas.AddComponent<UIRect>().SetStretched();

    ui.txtCCoins = Label(canvas, "Bytes", "0", {0.14f, 0.94f}, {400, 80}, 52, TextAlign::Left);
    ui.txtCCoins->color = kGold;
    Label(canvas, "BytesCaption", "Bytes", {0.14f, 0.88f}, {400, 60}, 36, TextAlign::Left);
    ui.txtRevives = Label(canvas, "Revives", "0", {0.3f, 0.94f}, {300, 80}, 52, TextAlign::Left);
    Label(canvas, "RevivesCaption", "Revives", {0.3f, 0.88f}, {300, 60}, 36, TextAlign::Left);
    AddChest(canvas);

    std::vector<Ref<GameObject>> panels = {AddMissionsPanel(canvas), AddTopScores(canvas), AddShop(canvas, ui)};
    for (const Ref<GameObject>& panel : panels) panel->SetActive(false);
    const char* tabs[] = {"Missions", "Top Scores", "Shop"};
    for (size_t i = 0; i < panels.size(); ++i) {
        ButtonWithLabel(canvas, std::string("Tab") + tabs[i], tabs[i], {0.3f + 0.2f * static_cast<float>(i), 0.07f},
                        {380, 110}, kBlue, [panels, i] {
                            // A tab opens its panel, or closes it when it is open.
                            const bool open = panels[i] && panels[i]->activeSelf();
                            for (size_t p = 0; p < panels.size(); ++p) SetShown(panels[p], p == i && !open);
                        });
    }
}

void AddEconomyRun(World& world) { AddManagers(world); }

}  // namespace qv
