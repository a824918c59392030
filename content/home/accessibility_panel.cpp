/*
 * Builds the accessibility pop-up and carries its changes to the store. AccessRows describes each
 * option as a set of functions, and AddAccessibilityPanel turns each description into widgets
 * whose listeners call Step or SetOn with the row's index. These load the settings, change one
 * option and pass them to Changed, which saves, applies and shows the result. The panel's rows and
 * widgets are matched by index, so both lists must keep the same order.
 */
#include "content/home/accessibility_panel.h"

#include "audio/audio_manager.h"
#include "common/back_handler.h"
#include "common/ui_palette.h"
#include "content/home/controls_panel.h"
#include "content/home/home_scene_parts.h"
#include "content/progress/economy_widgets.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

namespace {

std::string Percent(int value) { return std::to_string(value) + " %"; }

// Leaves setOn empty, which makes AddRow build "-" and "+" buttons for the row and makes SetOn
// ignore it.
AccessRow Stepped(std::string name, std::string caption, std::string wordId,
                  std::function<std::string(const AccessSettings&, const World&)> shown, std::function<void(AccessSettings&, int)> step) {
    AccessRow row;
    row.name = std::move(name);
    row.caption = std::move(caption);
    row.wordId = std::move(wordId);
    row.shown = std::move(shown);
    row.step = std::move(step);
    return row;
}

// The member pointer picks the option, so one pair of functions serves each on/off setting. With
// step and shown left empty, Step ignores the row and Refresh writes no value text for it.
AccessRow Toggled(std::string name, std::string caption, std::string wordId, bool AccessSettings::*flag) {
    AccessRow row;
    row.name = std::move(name);
    row.caption = std::move(caption);
    row.wordId = std::move(wordId);
    row.isOn = [flag](const AccessSettings& s) { return s.*flag; };
    row.setOn = [flag](AccessSettings& s, bool on) { s.*flag = on; };
    return row;
}

}  // namespace

// A row's place in this list sets its height in the pop-up, its focus on the panel's functions and
// the index its listeners keep. The functions hold no settings of their own: they work on whatever
// settings they are handed.
std::vector<AccessRow> AccessRows() {
    std::vector<AccessRow> rows;
    rows.push_back(Stepped("Speed", "Game speed", "AccessSpeedID", [](const AccessSettings& s, const World&) { return Percent(s.speedAssist); },
                           [](AccessSettings& s, int step) { s.speedAssist = NextSpeedAssist(s.speedAssist, step); }));
    // The buttons pass a step of -1 or 1; multiplying by kLevelStep turns that direction into an
    // amount of volume.
    AccessRow music = Stepped("Music", "Music volume", "AccessMusicID", [](const AccessSettings& s, const World&) { return Percent(s.musicLevel); },
                              [](AccessSettings& s, int step) { s.musicLevel = SteppedLevel(s.musicLevel, step * kLevelStep); });
    // The cast keeps the division fractional: a level at half of kFullLevel gives 0.5, which
    // Refresh uses as the bar's fill.
    music.level = [](const AccessSettings& s) { return static_cast<float>(s.musicLevel) / kFullLevel; };
    // The list takes a copy, so level has to be set before this; a later change to music would not
    // reach the row.
    rows.push_back(music);
    AccessRow effects =
        Stepped("Effects", "Effects volume", "AccessEffectsID", [](const AccessSettings& s, const World&) { return Percent(s.effectsLevel); },
                [](AccessSettings& s, int step) { s.effectsLevel = SteppedLevel(s.effectsLevel, step * kLevelStep); });
    effects.level = [](const AccessSettings& s) { return static_cast<float>(s.effectsLevel) / kFullLevel; };
    rows.push_back(effects);
    rows.push_back(Toggled("MonoSound", "Mono sound", "AccessMonoID", &AccessSettings::monoSound));
    rows.push_back(Toggled("ReducedMotion", "Reduced motion", "AccessReducedMotionID", &AccessSettings::reducedMotion));
    rows.push_back(Stepped("TextSize", "Text size", "AccessTextSizeID",
                           [](const AccessSettings& s, const World&) { return Percent(s.textSize); },
                           [](AccessSettings& s, int step) { s.textSize = NextChoice(kTextSizeChoices, s.textSize, step); }));
    rows.push_back(Toggled("HighContrast", "High-contrast text", "AccessHighContrastID", &AccessSettings::highContrast));
    rows.push_back(Stepped("Palette", "Colour palette", "AccessPaletteID",
                           [](const AccessSettings& s, const World& world) {
                               // The value shown here is a word, not a number, so this row needs
                               // the world to look it up.
                               return WordText(world, PaletteWordId(s.palette), PaletteName(s.palette));
                           },
                           [](AccessSettings& s, int step) { s.palette = NextPalette(s.palette, step); }));
    rows.push_back(Toggled("Captions", "Captions", "AccessCaptionsID", &AccessSettings::captions));
    rows.push_back(Toggled("TapMode", "Tap mode (one finger)", "AccessTapModeID", &AccessSettings::tapMode));
    rows.push_back(Stepped("SwipeDistance", "Swipe distance", "AccessSwipeDistanceID",
                           [](const AccessSettings& s, const World& world) {
                               // A stored 0 is shown as a word, since "0 px" would read as a real
                               // distance.
                               return s.swipeDistance == 0 ? WordText(world, "AccessAnyID", "Any")
                                                           : std::to_string(s.swipeDistance) + " px";
                           },
                           [](AccessSettings& s, int step) { s.swipeDistance = NextChoice(kSwipeDistanceChoices, s.swipeDistance, step); }));
    rows.push_back(Stepped("SwipeTime", "Swipe time", "AccessSwipeTimeID",
                           [](const AccessSettings& s, const World&) {
                               // Whole seconds, then one decimal cut off, not rounded: 300 shows
                               // as "0.3 s" and 1250 as "1.2 s", because 1250 % 1000 / 100 is 2.
                               return std::to_string(s.swipeTime / 1000) + "." + std::to_string(s.swipeTime % 1000 / 100) + " s";
                           },
                           [](AccessSettings& s, int step) { s.swipeTime = NextChoice(kSwipeTimeChoices, s.swipeTime, step); }));
    return rows;
}

// Closing only deactivates the pop-up, so this runs again at the next opening. While rows is still
// empty the refresh touches no widget, so it may also run before the builder has filled the lists.
void AccessibilityPanel::OnEnable() { Refresh(); }

// An index past the end, or a toggle's row, returns before the store is touched. The settings are
// loaded anew for each press, so the save that follows keeps what was stored since the last one.
void AccessibilityPanel::Step(size_t row, int step) {
    if (row >= rows.size() || !rows[row].step) return;
    AccessSettings settings = AccessSettings::Load(world().store());
    rows[row].step(settings, step);
    Changed(settings);
}

void AccessibilityPanel::SetOn(size_t row, bool on) {
    if (row >= rows.size() || !rows[row].setOn) return;
    AccessSettings settings = AccessSettings::Load(world().store());
    rows[row].setOn(settings, on);
    Changed(settings);
}

// Saving must come first: the two Apply calls receive only the world, not these settings, and
// Refresh loads from the store. Applied before the save, they would have no way to learn of the
// change from here.
void AccessibilityPanel::Changed(const AccessSettings& settings) {
    settings.Save(world().store());
    ApplySoundLevels(world());
    ApplyDisplayOptions(world());
    Refresh();
}

// Works for both kinds of row without asking which it is: a widget the row does not have is a null
// Ref and is skipped, as is a function the row leaves empty.
void AccessibilityPanel::Refresh() {
    const AccessSettings settings = AccessSettings::Load(world().store());
    for (size_t i = 0; i < rows.size() && i < widgets.size(); ++i) {
        const AccessRow& row = rows[i];
        if (Text* value = widgets[i].value.get(); value && row.shown) value->text = row.shown(settings, world());
        if (Image* bar = widgets[i].bar.get(); bar && row.level) bar->fillAmount = row.level(settings);
        // A set that notified would run the toggle's listener, which leads through SetOn and
        // Changed back into this method.
        if (Toggle* toggle = widgets[i].toggle.get(); toggle && row.isOn) toggle->SetIsOnWithoutNotify(row.isOn(settings));
    }
}

namespace home_ui {

namespace {

using economy_ui::ButtonWithLabel;
using economy_ui::Label;
using economy_ui::Panel;

// Twelve rows between the title and the bottom buttons, with room between them for a level's bar.
constexpr float kFirstRow = 0.845f;
// The twelfth row has index 11 and lies at 0.845 - 11 * 0.063 = 0.152, above the bottom buttons at
// 0.07. A thirteenth would land at 0.089, on top of them.
constexpr float kRowStep = 0.063f;
constexpr float kRowHeight = 40;
// Just under half of kRowStep, so a bar lies about midway between its own row and the next.
constexpr float kBarBelow = 0.030f;

// The returned function keeps a Ref, not the reference it was given, so a press after the panel is
// gone finds null and does nothing.
std::function<void()> OnPanel(AccessibilityPanel& panel, std::function<void(AccessibilityPanel&)> call) {
    return [p = Ref<AccessibilityPanel>(panel), call] {
        if (AccessibilityPanel* target = p.get()) call(*target);
    };
}

// Whether setOn is filled decides the kind of row. Only the widgets that were made are put in the
// result; the rest stay null for Refresh to skip.
AccessibilityPanel::RowWidgets AddRow(GameObject& popup, AccessibilityPanel& panel, size_t index, const AccessRow& row) {
    const float y = kFirstRow - kRowStep * static_cast<float>(index);
    AccessibilityPanel::RowWidgets widgets;
    if (row.setOn) {
        Toggle& toggle = CaptionedToggle(popup, row.name, row.caption, {0.5f, y}, {880, kRowHeight});
        Text* caption = toggle.gameObject().GetComponentInChildren<Text>(true);
        caption->fontSize = 32;
        Localize(*caption, row.wordId);
        // The listener keeps the index, not the row, so it must equal the row's place in the
        // panel's rows.
        toggle.AddListener([p = Ref<AccessibilityPanel>(panel), index](bool on) {
            if (AccessibilityPanel* target = p.get()) target->SetOn(index, on);
        });
        widgets.toggle = toggle;
        return widgets;
    }
    Localize(Label(popup, row.name + "Caption", row.caption, {0.25f, y}, {440, kRowHeight}, 32, TextAlign::Left), row.wordId);
    ButtonWithLabel(popup, row.name + "Down", "-", {0.57f, y}, {70, kRowHeight}, palette::kBlue,
                    OnPanel(panel, [index](AccessibilityPanel& p) { p.Step(index, -1); }));
    ButtonWithLabel(popup, row.name + "Up", "+", {0.91f, y}, {70, kRowHeight}, palette::kBlue,
                    OnPanel(panel, [index](AccessibilityPanel& p) { p.Step(index, 1); }));
    // Blank until the pop-up opens and Refresh writes the saved value.
    widgets.value = Label(popup, row.name + "Value", "", {0.74f, y}, {220, kRowHeight - 4}, 32);
    if (row.level) {
        // A level's bar under its value: it fills with the level, so the row reads as a slider.
        GameObject& track = Panel(popup, row.name + "Track", {0.74f, y - kBarBelow}, {240, 8}, Color{1, 1, 1, 0.2f});
        // As wide as the whole track; fillAmount then decides how much of it is drawn, so a level
        // of 0.5 shows 120 of the 240.
        GameObject& fill = Panel(track, "Fill", {0.5f, 0.5f}, {240, 8}, palette::kGold);
        Image& bar = *fill.GetComponent<Image>();
        bar.fillMethod = FillMethod::Horizontal;
        widgets.bar = bar;
    }
    return widgets;
}

}  // namespace

// Returns the hidden pop-up, not the button that opens it; both become children of settings.
GameObject& AddAccessibilityPanel(GameObject& settings) {
    // The button comes first among the settings' children, so the pop-up draws over it.
    Button& open = ButtonWithLabel(settings, "Accessibility", "Accessibility", {0.73f, 0.08f}, {400, 80},
                                   palette::kBlue, [] {});
    Localize(open, "AccessibilityID");
    // As large as the settings box, so that it covers every widget of it and the focus stays inside.
    GameObject& popup = Panel(settings, "AccessibilityPanel", {0.5f, 0.5f}, kBoxSize, palette::kPanelColour);
    popup.AddComponent<Button>().cover = true;  // takes the presses meant for the settings below
    auto& panel = popup.AddComponent<AccessibilityPanel>();
    Text& title = Localize(Label(popup, "Title", "Accessibility", {0.5f, 0.935f}, {900, 70}, 50), "AccessibilityID");
    title.color = palette::kGold;

    panel.rows = AccessRows();
    // Each widget set is appended right after its row is built, so widgets[i] belongs to rows[i].
    for (size_t i = 0; i < panel.rows.size(); ++i) panel.widgets.push_back(AddRow(popup, panel, i, panel.rows[i]));

    Button& controls = ButtonWithLabel(popup, "Controls", "Controls", {0.27f, 0.07f}, {400, 80}, palette::kBlue, [] {});
    Localize(controls, "AccessControlsID");
    Localize(ButtonWithLabel(popup, "Close", "Close", {0.73f, 0.07f}, {300, 80}, palette::kRed,
                             [p = Ref<GameObject>(popup)] {
                                 if (p) p->SetActive(false);
                             }),
             "CloseID");
    // Last among the pop-up's children: drawn over the rest, and its back handler comes first.
    GameObject& controlsPanel = AddControlsPanel(popup);
    // Added only now because the panel it opens did not exist when the button was made, which is
    // why the button began with an empty action.
    controls.AddListener([c = Ref<GameObject>(controlsPanel)] {
        if (c) c->SetActive(true);
    });
    // Back does the same as the Close button. It has nothing to undo or save, since each change
    // was stored when it was made.
    popup.AddComponent<BackHandler>().onBack = [p = Ref<GameObject>(popup)] {
        if (p) p->SetActive(false);
    };
    // Read from the right, the captions and the value columns swap sides.
    popup.AddComponent<MirroredRows>();
    // Hidden once everything is in place, so that the first opening enables the panel and fills in
    // the values.
    popup.SetActive(false);
    open.AddListener([p = Ref<GameObject>(popup)] {
        if (p) p->SetActive(true);
    });
    return popup;
}

}  // namespace home_ui
}  // namespace qv
