/*
 * Assembles the menu scene in code and wires its parts together. BuildHomeScene creates the
 * managers first, since the stage, the panels and the splash store references in them, then the
 * stage, the canvas with its panels, the two bars and the splash. The panels are recorded in
 * BottomModified, whose handlers the bottom bar's buttons call, and again in MenuScreens. Two
 * small behaviours keep running afterwards: one shows the home panel when the splash has gone, the
 * other hides the stage behind open boxes. Later steps read what earlier ones stored, so their
 * order matters.
 */
#include "content/home/home_scene.h"

#include <functional>
#include <string>
#include <vector>

#include "common/daily_run.h"
#include "common/tags.h"
#include "content/home/home_scene_parts.h"
#include "content/primitives.h"
#include "content/progress/economy_home.h"
#include "content/progress/economy_widgets.h"
#include "content/runner/character_models.h"
#include "platform/drawables.h"
#include "platform/ui_focus.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "progress/store_confirmation.h"
#include "progress/ui_manager.h"
#include "screens/bottom_modified.h"
#include "screens/canvas_splash_script.h"
#include "screens/localization_manager.h"
#include "screens/menu_escape.h"
#include "screens/menu_screens.h"
#include "services/localized_text.h"

namespace qv {

using namespace economy_ui;
using namespace home_ui;

namespace home_ui {

// Adds no image, so the character's stage stays in view behind the panels built on such a layer.
GameObject& Layer(GameObject& parent, const std::string& name) {
    GameObject& layer = parent.world().CreateObject(name, &parent);
    layer.AddComponent<UIRect>().SetStretched();
    return layer;
}

// The caption is pushed right to leave the toggle's left end free. With a size of 440 by 90 it is
// 440 - 108 = 332 wide and moved by 54, so it runs from 108 to the right edge at 440.
Toggle& CaptionedToggle(GameObject& parent, const std::string& name, const std::string& caption, Vec2 anchor,
                        Vec2 size) {
    GameObject& object = parent.world().CreateObject(name, &parent);
    object.AddComponent<UIRect>().SetCentered(anchor, size);
    auto& toggle = object.AddComponent<Toggle>();
    Text& label = Label(object, "Label", caption, {0.5f, 0.5f}, {size.x - size.y * 1.2f, size.y}, 40, TextAlign::Left);
    // The Label call passes no offset, so the rect is set a second time with one.
    label.gameObject().GetComponent<UIRect>()->SetCentered({0.5f, 0.5f}, {size.x - size.y * 1.2f, size.y},
                                                           {size.y * 0.6f, 0});
    return toggle;
}

}  // namespace home_ui

namespace {

constexpr int kCharacterLayer = 9;

// The bar hides the home panel at start-up; the splash's end brings it back (once).
class HomeAfterSplash : public Behaviour {
public:
    Ref<GameObject> splash;
    Ref<BottomModified> bar;
    // After the frame's handlers and routines, so the home panel shows in the very frame the
    // splash went, before any later press.
    void OnAfterFrame() override {
        // The splash has to be deactivated rather than destroyed, as an empty ref returns here
        // before the home panel is shown. On a return to the menu the splash is built inactive, so
        // the first call with both refs set gets through.
        if (done_ || !splash || splash->activeSelf() || !bar) return;
        done_ = true;
        bar->ShowHomePanel();
    }

private:
    // Keeps ShowHomePanel to one call; without it the player would be sent back to the home panel
    // frame after frame.
    bool done_ = false;
};
// The character's stage steps aside while a boxed panel (scores, missions, store, settings) is
// open: in a narrow window the box is smaller than the stage, whose character would show round it.
class StageBehindPanels : public Behaviour {
public:
    Ref<GameObject> stage;
    std::vector<Ref<GameObject>> boxes;

    // The component sits on the Panels object and not on the stage, so it keeps running while the
    // stage is hidden and can show it again.
    void OnFrame() override {
        GameObject* shown = stage.get();
        if (!shown) return;
        bool boxOpen = false;
        for (const Ref<GameObject>& box : boxes) boxOpen = boxOpen || (box && box->activeSelf());
        // Equal values mean the stage is in the wrong state: active with a box open, or hidden
        // with none open. SetActive is therefore called just on a change. Empty refs in boxes
        // count as closed.
        if (shown->activeSelf() == boxOpen) shown->SetActive(!boxOpen);
    }
};

const Vec3 kStagePosition{0, 0, 0};
const Vec3 kCameraOffset{0, 1.3f, -10.0f};

// The chosen character on a small stage, seen by its own camera, which draws only layer 9.
GameObject& AddCharacterStage(World& world, MenuScreens& menuScreens) {
    world.renderSettings().sky = Color::Hex(0x233A66);
    world.renderSettings().horizon = Color::Hex(0x6F8FC8);
    world.renderSettings().fog = Color::Hex(0x3B5488);

    GameObject& camera = world.CreateObject(home_path::kCharacterCamera);
    camera.SetTag(tag::kMainCamera);
    auto& lens = camera.AddComponent<Camera>();
    lens.fieldOfView = 34;
    // The mask is the single bit 1 << 9. What stands on the stage has to be on that layer to be
    // seen, which is why the pedestal is moved to it below; the same goes for a character put
    // under the holder.
    lens.cullingMask = 1u << kCharacterLayer;
    camera.transform().SetPosition(kStagePosition + kCameraOffset);
    camera.transform().SetEulerAngles({2, 0, 0});
    menuScreens.characterCamera = camera;

    GameObject& light = world.CreateObject("StageLight");
    light.AddComponent<Light>().direction = {0.3f, -1.0f, 0.6f};

    GameObject& stage = world.CreateObject("CharacterStage");
    stage.transform().SetPosition(kStagePosition);
    GameObject& floor = AddMesh(world, stage, "Pedestal", MeshShape::Cylinder, {0, -0.08f, 0}, {2.2f, 0.16f, 2.2f},
                                Color::Hex(0x4A6FB0));
    floor.SetLayer(kCharacterLayer);
    GameObject& holder = world.CreateObject("Holder", &stage);
    // Faces the camera.
    holder.transform().SetLocalEulerAngles({0, 180, 0});
    // The holder is returned, not the stage. BuildHomeScene takes the holder's parent as the stage
    // to hide, so the holder has to stay a direct child of it.
    return holder;
}

// The splash greets a launch only: a menu the player comes back to starts without it.
GameObject& AddSplash(World& world, MenuScreens& menuScreens, bool launch) {
    GameObject& splash = world.CreateObject(home_path::kSplash);
    // Above the home canvas, whose order is 10.
    splash.AddComponent<Canvas>().sortOrder = 50;
    splash.AddComponent<UIRect>().SetStretched();
    splash.AddComponent<Image>().color = Color::Hex(0x10182B);
    // The button sits on the stretched splash itself, so a tap anywhere on it counts.
    auto& tap = splash.AddComponent<Button>();
    tap.AddListener([m = Ref<MenuScreens>(menuScreens)] {
        if (m) m->CloseStartCanvasThreeSeconds();
    });
    Text& title = Label(splash, "Title", "Quorvane", {0.5f, 0.56f}, {1000, 200}, 130);
    title.color = palette::kGold;
    title.bold = true;
    Localize(Label(splash, "Hint", "Tap to continue", {0.5f, 0.4f}, {1000, 90}, 44), "TapToContinueID").color = Color{1, 1, 1, 0.7f};
    splash.AddComponent<canvasSplashScript>().cnvSplash = splash;
    // The splash is built in both cases because HomeAfterSplash watches it. When this is no launch
    // it is hidden at once and MenuScreens gets no reference to it.
    if (launch) menuScreens.cnvSplash = splash;
    else splash.SetActive(false);
    return splash;
}

// One button of the bottom bar: object name, English caption, word id and the bar's method to
// call. The names make up the paths in home_path::kBarButtons, so the two lists have to agree.
struct BarEntry {
    const char* name;
    const char* caption;
    const char* wordId;
    void (BottomModified::*handler)();
};

constexpr float kBarGap = 12;
constexpr float kBarButtonHeight = 130;

void AddBottomBar(GameObject& canvas, BottomModified& bar) {
    GameObject& strip = canvas.world().CreateObject("BottomBar", &canvas);
    auto& rect = strip.AddComponent<UIRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 0};
    rect.offsetMin = {0, 0};
    rect.offsetMax = {0, 160};
    strip.AddComponent<Image>().color = Color{0.04f, 0.06f, 0.12f, 0.85f};
    auto& buttons = strip.AddComponent<BottomBarButtons>();
    const BarEntry entries[] = {
        {"Home", "Home", "HomeID", &BottomModified::OnHomePanelClicked},
        {"Scores", "Top Scores", "TopScoreID", &BottomModified::OnTopScorePanelClicked},
        {"Missions", "Missions", "MissionsID", &BottomModified::OnMissionsPanelClicked},
        {"Store", "Store", "StoreID", &BottomModified::OnInGameStoreButtonClicked},
        {"Characters", "Characters", "CharactersID", &BottomModified::OnCharacterSelectionButtonClicked},
        {"Settings", "Settings", "SettingsID", &BottomModified::OnSettingsPanelClicked},
    };
    // Taken from the table, so an added entry narrows the other buttons by itself.
    const float count = static_cast<float>(std::size(entries));
    for (size_t i = 0; i < std::size(entries); ++i) {
        // The handler is copied into the lambda because entries is gone once this function
        // returns. The centre and size given here are replaced by the anchors and offsets below.
        Button& button = ButtonWithLabel(strip, entries[i].name, entries[i].caption,
                                         {(static_cast<float>(i) + 0.5f) / count, 0.5f}, {172, 130}, palette::kBlue,
                                         [b = Ref<BottomModified>(bar), h = entries[i].handler] {
                                             if (BottomModified* target = b.get()) (target->*h)();
                                         });
        // Each button fills its sixth of the bar, whatever the window's shape, so a long word
        // ("Einstellungen") keeps the size of the others.
        UIRect* slot = button.gameObject().GetComponent<UIRect>();
        // Button 2, counting from zero, spans 2/6 to 3/6 of the width. Half a gap is taken off at
        // each side, which leaves 12 between neighbours: in a bar 1080 wide a button gets 180 - 12
        // = 168.
        slot->anchorMin = {static_cast<float>(i) / count, 0.5f};
        slot->anchorMax = {static_cast<float>(i + 1) / count, 0.5f};
        slot->offsetMin = {kBarGap / 2, -kBarButtonHeight / 2};
        slot->offsetMax = {-kBarGap / 2, kBarButtonHeight / 2};
        Text* label = button.gameObject().GetComponentInChildren<Text>(true);
        // The label has to stretch with the button, which no longer has the width of 172 it was
        // created with.
        label->gameObject().GetComponent<UIRect>()->SetStretched(4);
        label->fontSize = 30;
        Localize(*label, entries[i].wordId);
        buttons.buttons.emplace_back(button.gameObject());
    }
    // Read from the right, Home comes first from the right.
    strip.AddComponent<MirroredRows>();
}

void AddTopBar(GameObject& canvas, UIManager& ui) {
    GameObject& strip = canvas.world().CreateObject("TopBar", &canvas);
    auto& rect = strip.AddComponent<UIRect>();
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.offsetMin = {0, -150};
    rect.offsetMax = {0, 0};
    strip.AddComponent<Image>().color = Color{0.04f, 0.06f, 0.12f, 0.75f};
    // Packed from the left edge in reference pixels, so a narrow portrait screen keeps them apart.
    auto at = [](GameObject& object, float x, float y) {
        UIRect* placed = object.GetComponent<UIRect>();
        // The difference of the offsets equals the size just because these widgets are anchored to
        // a point; for a stretched rect it would not.
        const Vec2 size{placed->offsetMax.x - placed->offsetMin.x, placed->offsetMax.y - placed->offsetMin.y};
        placed->SetCentered({0, y}, size, {x, 0});
    };
    // Measured from the left edge, the coin takes 28 to 92, its count 110 to 310, the heart 330 to
    // 390 and its count 410 to 590. Widening one means moving those after it.
    GameObject& coin = Panel(strip, "BytesIcon", {0, 0.5f}, {64, 64}, palette::kGold);
    coin.GetComponent<Image>()->sprite = "coin";
    at(coin, 60, 0.5f);
    ui.txtCCoins = Label(strip, "Bytes", "0", {0, 0.66f}, {200, 60}, 48, TextAlign::Left);
    ui.txtCCoins->color = palette::kGold;
    at(ui.txtCCoins->gameObject(), 210, 0.66f);
    at(Localize(Label(strip, "BytesCaption", "Bytes", {0, 0.25f}, {200, 48}, 30, TextAlign::Left), "BytesID").gameObject(),
       210, 0.25f);
    GameObject& heart = Panel(strip, "RevivesIcon", {0, 0.5f}, {60, 60}, Color::Hex(0xFF5A6E));
    heart.GetComponent<Image>()->sprite = "heart";
    at(heart, 360, 0.5f);
    ui.txtRevives = Label(strip, "Revives", "0", {0, 0.66f}, {180, 60}, 48, TextAlign::Left);
    at(ui.txtRevives->gameObject(), 500, 0.66f);
    at(Localize(Label(strip, "RevivesCaption", "Revives", {0, 0.25f}, {180, 48}, 30, TextAlign::Left), "RevivesID")
           .gameObject(),
       500, 0.25f);
    // Placed by a share of the width, unlike the counters, so it comes nearer to them as the
    // screen narrows.
    AddChest(strip, {0.84f, 0.5f});
}

// Hands the shop's pages and its warning to the bar. The warning's two buttons answer to different
// objects, one to the bar and Back to the wallet, and each press is skipped once its object has
// gone.
void AddStore(GameObject& panels, BottomModified& bar, UIManager& ui) {
    const ShopPanel shop = AddShop(panels, ui);
    bar.storePanel = shop.panel;
    bar.inGameStorePanel = shop.itemPage;
    bar.iapPanel = shop.coinPage;
    bar.warningCoins = shop.warning;
    shop.warningGoShop->AddListener([b = Ref<BottomModified>(bar)] {
        if (b) b->OnGoShopButtonClicked();
    });
    shop.warningBack->AddListener([u = Ref<UIManager>(ui)] {
        if (u) u->OnShopBackButton();
    });
}

}  // namespace

// launch affects just the splash; the rest of the scene is built the same way in both cases.
void BuildHomeScene(World& world, bool launch) {
    // Home ends daily mode: the next PLAY is an ordinary run.
    DailyRun::Leave(world);
    AddCharacterModelTemplates(world);
    const SceneManagers parts = AddManagers(world);
    UIManager& wallet = parts.wallet;
    MenuScreens& menuScreens = parts.menuScreens;
    GameObject& managers = wallet.gameObject();
    managers.AddComponent<UiFocus>();

    GameObject& holder = AddCharacterStage(world, menuScreens);

    GameObject& canvas = world.CreateObject(home_path::kHome);
    canvas.AddComponent<Canvas>().sortOrder = 10;
    canvas.AddComponent<UIRect>().SetStretched();
    menuScreens.cnvHome = canvas;
    auto& bar = canvas.AddComponent<BottomModified>();
    bar.privacyPolicyUrl = kPrivacyPolicyUrl;
    bar.supportUrl = kSupportUrl;

    GameObject& panels = world.CreateObject("Panels", &canvas);
    auto& area = panels.AddComponent<UIRect>();
    area.SetStretched();
    // Keeps the panels 10 clear of the bars, which are 160 high at the bottom and 150 at the top.
    area.offsetMin = {0, 170};
    area.offsetMax = {0, -160};

    bar.homePanel = AddHomePanel(panels, bar, parts.pauseAndScenes);
    bar.characterSelectionPanel = AddCharacterSelection(panels, bar, holder);
    bar.topScorePanel = AddTopScorePanel(panels, menuScreens);
    bar.missionsPanel = AddMissionsPanel(panels);
    AddStore(panels, bar, wallet);
    bar.settingsPanel = AddSettingsPanel(panels, bar, wallet, menuScreens);
    // Reaches the panels through the bar, so it has to follow the assignments above.
    for (const Ref<GameObject>& panel : bar.MainPanels())
        if (panel && panel != bar.homePanel) panel->SetActive(false);
    auto& stageAside = panels.AddComponent<StageBehindPanels>();
    stageAside.stage = *holder.parent();
    // Home and character selection are left out because the character has to stay visible there.
    stageAside.boxes = {bar.topScorePanel, bar.missionsPanel, bar.storePanel, bar.settingsPanel};

    AddTopBar(canvas, wallet);
    AddBottomBar(canvas, bar);
    menuScreens.menus = {bar.homePanel, bar.characterSelectionPanel, bar.topScorePanel, bar.missionsPanel, bar.storePanel,
                bar.settingsPanel};

    // The bar's and the play button's labels follow the language with the settings' labels.
    auto caption = [&world](const std::string& path) {
        // An unknown path, or an object without a text, gives an empty ref.
        GameObject* object = world.FindByPath(path);
        Text* text = object ? object->GetComponentInChildren<Text>(true) : nullptr;
        return text ? Ref<Text>(*text) : Ref<Text>();
    };
    if (auto* labels = bar.settingsPanel->GetComponent<LocalizationManager>()) {
        // The lookup goes by path, so both AddHomePanel and AddBottomBar must have run. Entries 1,
        // 3 and 4 of kBarButtons are Scores, Store and Characters; reordering that list means
        // changing these numbers.
        labels->topScoreText = caption(home_path::kBarButtons[1]);
        labels->storeText = caption(home_path::kBarButtons[3]);
        labels->charactersText = caption(home_path::kBarButtons[4]);
        labels->playText = caption(home_path::kPlay);
    }
    auto& afterSplash = managers.AddComponent<HomeAfterSplash>();
    // Both refs are filled after the component is added, which is one reason OnAfterFrame tests
    // them.
    afterSplash.splash = AddSplash(world, menuScreens, launch);
    afterSplash.bar = bar;
    managers.AddComponent<MenuEscape>();
}

}  // namespace qv
