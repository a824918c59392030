#include "content/home/accessibility_panel.h"

#include <functional>

#include "audio/audio_manager.h"
#include "common/access/access_settings.h"
#include "common/back_handler.h"
#include "common/ui_palette.h"
#include "content/home/controls_panel.h"
#include "content/home/home_scene_parts.h"
#include "content/progress/economy_widgets.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

void AccessibilityPanel::OnEnable() { Refresh(); }

void AccessibilityPanel::StepSpeed(int step) {
    AccessSettings settings = AccessSettings::Load(world().store());
    settings.speedAssist = NextSpeedAssist(settings.speedAssist, step);
    settings.Save(world().store());
    Refresh();
}

void AccessibilityPanel::StepMusic(int step) {
    AccessSettings settings = AccessSettings::Load(world().store());
    settings.musicLevel = SteppedLevel(settings.musicLevel, step);
    settings.Save(world().store());
    ApplySoundLevels(world());
    Refresh();
}

void AccessibilityPanel::StepEffects(int step) {
    AccessSettings settings = AccessSettings::Load(world().store());
    settings.effectsLevel = SteppedLevel(settings.effectsLevel, step);
    settings.Save(world().store());
    ApplySoundLevels(world());
    Refresh();
}

void AccessibilityPanel::SetReducedMotion(bool on) {
    AccessSettings settings = AccessSettings::Load(world().store());
    settings.reducedMotion = on;
    settings.Save(world().store());
    Refresh();
}

void AccessibilityPanel::Refresh() {
    const AccessSettings settings = AccessSettings::Load(world().store());
    auto percent = [](int value) { return std::to_string(value) + " %"; };
    if (speedValue) speedValue->text = percent(settings.speedAssist);
    if (musicValue) musicValue->text = percent(settings.musicLevel);
    if (effectsValue) effectsValue->text = percent(settings.effectsLevel);
    if (musicBar) musicBar->fillAmount = static_cast<float>(settings.musicLevel) / kFullLevel;
    if (effectsBar) effectsBar->fillAmount = static_cast<float>(settings.effectsLevel) / kFullLevel;
    if (reducedMotion) reducedMotion->SetIsOnWithoutNotify(settings.reducedMotion);
}

namespace home_ui {

namespace {

using economy_ui::ButtonWithLabel;
using economy_ui::Label;
using economy_ui::Panel;

using PanelCall = std::function<void(AccessibilityPanel&)>;

std::function<void()> OnPanel(AccessibilityPanel& panel, PanelCall call) {
    return [p = Ref<AccessibilityPanel>(panel), call] {
        if (AccessibilityPanel* target = p.get()) call(*target);
    };
}

// A row's caption on the left third of the pop-up.
void RowCaption(GameObject& popup, const std::string& name, const std::string& caption, float y) {
    Label(popup, name, caption, {0.22f, y}, {380, 80}, 38, TextAlign::Left);
}

// "-" and "+" around a value: the row of a stepped choice. Returns the value's text.
Text& Stepper(GameObject& popup, const std::string& name, float y, AccessibilityPanel& panel,
              void (AccessibilityPanel::*step)(int), int amount) {
    ButtonWithLabel(popup, name + "Down", "-", {0.5f, y}, {90, 90}, palette::kBlue,
                    OnPanel(panel, [step, amount](AccessibilityPanel& p) { (p.*step)(-amount); }));
    ButtonWithLabel(popup, name + "Up", "+", {0.9f, y}, {90, 90}, palette::kBlue,
                    OnPanel(panel, [step, amount](AccessibilityPanel& p) { (p.*step)(amount); }));
    return Label(popup, name + "Value", "", {0.7f, y}, {220, 80}, 38);
}

// A level's bar between its buttons: it fills with the level, so the row reads as a slider.
Image& LevelBar(GameObject& popup, const std::string& name, float y) {
    GameObject& track = Panel(popup, name + "Track", {0.7f, y - 0.055f}, {260, 14}, Color{1, 1, 1, 0.2f});
    GameObject& fill = Panel(track, "Fill", {0.5f, 0.5f}, {260, 14}, palette::kGold);
    Image& bar = *fill.GetComponent<Image>();
    bar.fillMethod = FillMethod::Horizontal;
    return bar;
}

}  // namespace

GameObject& AddAccessibilityPanel(GameObject& settings) {
    // The button comes first among the settings' children, so the pop-up draws over it.
    Button& open = ButtonWithLabel(settings, "Accessibility", "Accessibility", {0.73f, 0.08f}, {400, 80},
                                   palette::kBlue, [] {});
    // As large as the settings box, so that it covers every widget of it and the focus stays inside.
    GameObject& popup = Panel(settings, "AccessibilityPanel", {0.5f, 0.5f}, kBoxSize, palette::kRowColour);
    auto& panel = popup.AddComponent<AccessibilityPanel>();
    Text& title = Label(popup, "Title", "Accessibility", {0.5f, 0.93f}, {900, 80}, 56);
    title.color = palette::kGold;

    RowCaption(popup, "SpeedCaption", "Game speed", 0.8f);
    panel.speedValue = Stepper(popup, "Speed", 0.8f, panel, &AccessibilityPanel::StepSpeed, 1);

    RowCaption(popup, "MusicCaption", "Music", 0.66f);
    panel.musicValue = Stepper(popup, "Music", 0.66f, panel, &AccessibilityPanel::StepMusic, kLevelStep);
    panel.musicBar = LevelBar(popup, "Music", 0.66f);

    RowCaption(popup, "EffectsCaption", "Effects", 0.52f);
    panel.effectsValue = Stepper(popup, "Effects", 0.52f, panel, &AccessibilityPanel::StepEffects, kLevelStep);
    panel.effectsBar = LevelBar(popup, "Effects", 0.52f);

    Toggle& motion = CaptionedToggle(popup, "ReducedMotion", "Reduced motion", {0.5f, 0.38f}, {880, 90});
    motion.AddListener([p = Ref<AccessibilityPanel>(panel)](bool on) {
        if (AccessibilityPanel* target = p.get()) target->SetReducedMotion(on);
    });
    panel.reducedMotion = motion;

    Button& controls = ButtonWithLabel(popup, "Controls", "Controls", {0.27f, 0.08f}, {400, 80}, palette::kBlue, [] {});
    ButtonWithLabel(popup, "Close", "Close", {0.73f, 0.08f}, {300, 80}, palette::kRed,
                    [p = Ref<GameObject>(popup)] {
                        if (p) p->SetActive(false);
                    });
    // Last among the pop-up's children: drawn over the rest, and its back handler comes first.
    GameObject& controlsPanel = AddControlsPanel(popup);
    controls.AddListener([c = Ref<GameObject>(controlsPanel)] {
        if (c) c->SetActive(true);
    });
    popup.AddComponent<BackHandler>().onBack = [p = Ref<GameObject>(popup)] {
        if (p) p->SetActive(false);
    };
    popup.SetActive(false);
    open.AddListener([p = Ref<GameObject>(popup)] {
        if (p) p->SetActive(true);
    });
    return popup;
}

}  // namespace home_ui
}  // namespace qv
