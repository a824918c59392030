/*
 * Lets the player rebind keys and gamepad buttons, and builds the pop-up for it. Pressing a slot
 * starts a capture, and the frame handler passes on the first fitting key; a free key is stored at
 * once, while a key of another action waits in the clash dialog for an answer. The target slot,
 * the clash and the pending key are the state these steps share, and Refresh redraws the pop-up
 * from them and from the saved bindings. During a capture the menu's focus has its keys held back,
 * so each way out has to return them.
 */
#include "content/home/controls_panel.h"

#include <functional>
#include <utility>

#include "common/back_handler.h"
#include "common/ui_palette.h"
#include "content/home/home_scene_parts.h"
#include "content/progress/economy_widgets.h"
#include "platform/store.h"
#include "platform/ui_focus.h"
#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

namespace {
// Keys no player presses as a choice: a lost window focus arrives as a key press too.
bool Capturable(std::string_view key) { return key != "focus_lost"; }

// Builds the word id used by a row's caption and by the prompt and dialog texts, so they follow
// the same table entry: an id of X gives ActionXID.
std::string ActionWord(Action action) { return "Action" + std::string(InfoOf(action).id) + "ID"; }

std::string ActionName(const World& world, Action action) {
    return WordText(world, ActionWord(action), InfoOf(action).label);
}

// A text of the table with its {action} and {key} filled in.
std::string Filled(std::string text, const std::string& action, const std::string& key) {
    // The action goes in first, then the key, and just the first occurrence of each mark is
    // replaced. With action A and key K, "{key} is bound to {action}" becomes "K is bound to A". A
    // missing mark is skipped, so a translation may leave one out.
    for (const auto& [mark, value] : {std::pair<std::string_view, const std::string&>{"{action}", action}, {"{key}", key}}) {
        const size_t at = text.find(mark);
        if (at != std::string::npos) text.replace(at, mark.size(), value);
    }
    return text;
}
}  // namespace

void ControlsPanel::OnEnable() {
    target_.reset();
    clash_.reset();
    if (clashDialog) clashDialog->SetActive(false);
    Refresh();
}

void ControlsPanel::OnDisable() {
    // Closing in mid-capture bypasses EndCapture, so the menu gets its keys back here at once.
    if (target_) HoldMenuKeys(false);
    target_.reset();
    clash_.reset();
}

void ControlsPanel::OnFrame() {
    // During a clash the dialog decides, so keys are not captured. For a slot pressed in frame
    // 100, captureFrom_ is 101 and frame 100 is skipped here.
    if (!target_ || clash_ || world().time().frameCount() < captureFrom_) return;
    const Input& input = world().input();
    // Tested before the loop and for pad slots too, so the cancel key backs out of either kind of
    // capture and can't be bound by one.
    if (input.GetKeyDown(kCancelKey)) {
        CancelCapture();
        return;
    }
    const bool wantsPad = target_->slot == kPadSlot;
    for (const std::string& key : input.keysDown()) {
        // A key slot ignores gamepad buttons and a pad slot ignores keyboard keys; the wait goes
        // on. Of several fitting keys in one frame, the first in keysDown wins.
        if (!Capturable(key) || IsPadKey(key) != wantsPad) continue;
        Capture(key);
        return;
    }
}

void ControlsPanel::OnAfterFrame() {
    if (!releaseKeys_) return;
    releaseKeys_ = false;
    HoldMenuKeys(false);
}

void ControlsPanel::StartCapture(Action action, int slot) {
    target_ = Slot{action, slot};
    clash_.reset();
    // The key that pressed the slot's button is this frame's; the capture takes the next one.
    captureFrom_ = world().time().frameCount() + 1;
    HoldMenuKeys(true);
    Refresh();
}

void ControlsPanel::CancelCapture() { EndCapture(); }

void ControlsPanel::Capture(const std::string& key) {
    if (!target_) return;
    // A working copy: nothing is stored until Bind saves it. The clash branch drops the copy and
    // keeps just the holder and the key.
    KeyBindings bindings = KeyBindings::Load(world().store());
    if (const auto holder = bindings.HolderOf(key, target_->action, target_->slot)) {
        if (holder->action == target_->action) {
            // The action's other slot had it: it moves to this one, nothing to ask.
            bindings.Set(holder->action, holder->slot, "");
        } else {
            clash_ = *holder;
            pendingKey_ = key;
            // The dialog is answered through the menu's focus, so the focus needs its keys back
            // before the capture is over.
            HoldMenuKeys(false);
            Refresh();
            return;
        }
    }
    bindings.Set(target_->action, target_->slot, key);
    // Bind redraws while target_ is still set, so the slot keeps its dots until EndCapture redraws
    // it with the new key.
    Bind(bindings);
    EndCapture();
}

void ControlsPanel::KeepNew() {
    if (!target_ || !clash_) return;
    KeyBindings bindings = KeyBindings::Load(world().store());
    // The old holder's slot is emptied along with setting the new one, so the saved bindings don't
    // hold the key twice.
    bindings.Set(clash_->action, clash_->slot, "");
    bindings.Set(target_->action, target_->slot, pendingKey_);
    Bind(bindings);
    EndCapture();
}

void ControlsPanel::KeepOld() { EndCapture(); }

void ControlsPanel::ResetToDefaults() {
    // Ends a running capture or an open question first, so no pending key outlives the bindings it
    // was checked against.
    EndCapture();
    Bind(KeyBindings::Defaults());
}

void ControlsPanel::Bind(const KeyBindings& bindings) {
    // Saving has to come first: Refresh loads the bindings from the store and would otherwise show
    // the old ones.
    bindings.Save(world().store());
    ApplyKeyBindings(world());
    Refresh();
}

void ControlsPanel::EndCapture() {
    // Read before the resets below wipe it. With a clash the keys went back in Capture, and
    // without a capture none were held, so neither case asks for a release.
    const bool held = target_ && !clash_;
    target_.reset();
    clash_.reset();
    pendingKey_.clear();
    // Released after the frame, so that the key that ended the capture moves no focus.
    if (held) releaseKeys_ = true;
    Refresh();
}

void ControlsPanel::HoldMenuKeys(bool held) {
    if (UiFocus* focus = world().FindComponent<UiFocus>()) focus->HoldKeysBack(held);
}

void ControlsPanel::Refresh() {
    const KeyBindings bindings = KeyBindings::Load(world().store());
    for (const ActionInfo& info : Actions()) {
        for (int slot = 0; slot < kSlotCount; ++slot) {
            // The action's number is the row index, so it has to lie between 0 and kActionCount -
            // 1. A slot without a caption is skipped, which lets Refresh run before slotTexts is
            // filled.
            Text* text = slotTexts[static_cast<size_t>(info.action)][static_cast<size_t>(slot)].get();
            if (!text) continue;
            const bool waiting = target_ && target_->action == info.action && target_->slot == slot;
            const std::string& key = bindings.Get(info.action, slot);
            text->text = waiting ? "..." : key.empty() ? "-" : KeyDisplayName(key);
        }
    }
    if (prompt) {
        prompt->text = !target_ ? ""
                       : target_->slot == kPadSlot
                           ? Filled(WordText(world(), "AccessPressPadID", "Press a gamepad button for {action} (Escape cancels)"),
                                    ActionName(world(), target_->action), "")
                           : Filled(WordText(world(), "AccessPressKeyID", "Press a key for {action} (Escape cancels)"),
                                    ActionName(world(), target_->action), "");
    }
    if (clashDialog) clashDialog->SetActive(clash_.has_value());
    if (clash_ && target_) {
        const std::string taken = ActionName(world(), clash_->action);
        const std::string wanted = ActionName(world(), target_->action);
        if (clashQuestion)
            clashQuestion->text = Filled(WordText(world(), "AccessClashID", "{key} is bound to {action}. Which action keeps it?"),
                                         taken, KeyDisplayName(pendingKey_));
        // The answers carry action names: the KeepNew button shows the action being bound, the
        // KeepOld button the present holder.
        if (keepNewCaption) keepNewCaption->text = wanted;
        if (keepOldCaption) keepOldCaption->text = taken;
    }
}

namespace home_ui {

namespace {

using economy_ui::ButtonWithLabel;
using economy_ui::Label;
using economy_ui::Panel;

// Holds the panel by Ref, so a press after the panel has gone does nothing.
std::function<void()> OnControls(ControlsPanel& panel, std::function<void(ControlsPanel&)> call) {
    return [p = Ref<ControlsPanel>(panel), call] {
        if (ControlsPanel* target = p.get()) call(*target);
    };
}

// Rows go down by 0.064 of the pop-up's height: index 0 is at 0.835, index 9 at 0.259. Index 10
// would be at 0.195, close to the prompt at 0.17.
constexpr float kFirstRow = 0.835f;
constexpr float kRowStep = 0.064f;
// The Keys heading at 0.57 is midway between the first two columns; the Gamepad heading shares
// 0.87 with the third.
const float kSlotX[kSlotCount] = {0.47f, 0.67f, 0.87f};

}  // namespace

GameObject& AddControlsPanel(GameObject& parent) {
    GameObject& popup = Panel(parent, "ControlsPanel", {0.5f, 0.5f}, kBoxSize, palette::kPanelColour);
    popup.AddComponent<Button>().cover = true;  // takes the presses meant for the options below
    auto& panel = popup.AddComponent<ControlsPanel>();
    Text& title = Localize(Label(popup, "Title", "Controls", {0.5f, 0.95f}, {900, 50}, 44), "AccessControlsID");
    title.color = palette::kGold;
    Localize(Label(popup, "KeysHeading", "Keys", {0.57f, 0.89f}, {300, 32}, 26), "AccessKeysID");
    Localize(Label(popup, "PadHeading", "Gamepad", {0.87f, 0.89f}, {200, 32}, 26), "AccessGamepadID");

    for (const ActionInfo& info : Actions()) {
        const float y = kFirstRow - kRowStep * static_cast<float>(info.action);
        const std::string row(info.id);
        Localize(Label(popup, row + "Caption", std::string(info.label), {0.19f, y}, {330, 46}, 28, TextAlign::Left),
                 ActionWord(info.action));
        for (int slot = 0; slot < kSlotCount; ++slot) {
            Button& button = ButtonWithLabel(popup, row + "Slot" + std::to_string(slot), "", {kSlotX[slot], y},
                                             {190, 44}, palette::kBlue,
                                             OnControls(panel, [action = info.action, slot](ControlsPanel& p) {
                                                 p.StartCapture(action, slot);
                                             }));
            Text* caption = button.gameObject().GetComponentInChildren<Text>(true);
            caption->fontSize = 26;
            panel.slotTexts[static_cast<size_t>(info.action)][static_cast<size_t>(slot)] = *caption;
        }
    }
    panel.prompt = Label(popup, "Prompt", "", {0.5f, 0.17f}, {960, 50}, 30);
    panel.prompt->color = palette::kGold;
    Localize(ButtonWithLabel(popup, "Reset", "Reset to defaults", {0.3f, 0.07f}, {420, 70}, palette::kBlue,
                             OnControls(panel, [](ControlsPanel& p) { p.ResetToDefaults(); })),
             "AccessResetID");
    Localize(ButtonWithLabel(popup, "Close", "Close", {0.72f, 0.07f}, {300, 70}, palette::kRed,
                             [p = Ref<GameObject>(popup)] {
                                 if (p) p->SetActive(false);
                             }),
             "CloseID");

    // The clash question covers the whole pop-up, so the focus stays on its two answers.
    GameObject& clash = Panel(popup, "ClashDialog", {0.5f, 0.5f}, kBoxSize, palette::kRowColour);
    clash.AddComponent<Button>().cover = true;
    panel.clashQuestion = Label(clash, "Question", "", {0.5f, 0.62f}, {900, 160}, 36);
    Button& keepNew = ButtonWithLabel(clash, "KeepNew", "", {0.3f, 0.35f}, {400, 90}, palette::kGreen,
                                      OnControls(panel, [](ControlsPanel& p) { p.KeepNew(); }));
    Button& keepOld = ButtonWithLabel(clash, "KeepOld", "", {0.7f, 0.35f}, {400, 90}, palette::kBlue,
                                      OnControls(panel, [](ControlsPanel& p) { p.KeepOld(); }));
    panel.keepNewCaption = *keepNew.gameObject().GetComponentInChildren<Text>(true);
    panel.keepOldCaption = *keepOld.gameObject().GetComponentInChildren<Text>(true);
    // Escape on the question counts as keeping the old binding; OnFrame reads no keys during a
    // clash.
    clash.AddComponent<BackHandler>().onBack = OnControls(panel, [](ControlsPanel& p) { p.KeepOld(); });
    clash.SetActive(false);
    panel.clashDialog = clash;

    // Escape while a key is awaited cancels the capture (the panel reads it); otherwise it closes.
    popup.AddComponent<BackHandler>().onBack = [p = Ref<ControlsPanel>(panel)] {
        ControlsPanel* target = p.get();
        // If OnFrame has already cancelled the capture, target_ is empty but releaseKeys_ stays
        // true until OnAfterFrame, so one press of Escape doesn't both cancel and close.
        if (!target || target->keysTaken()) return;
        target->gameObject().SetActive(false);
    };
    popup.AddComponent<MirroredRows>();
    popup.SetActive(false);
    return popup;
}

}  // namespace home_ui
}  // namespace qv
