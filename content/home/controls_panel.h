#pragma once
// The "Controls" pop-up of the accessibility options: every action with its two keys and its
// gamepad button. Pressing a slot waits for the next key (or gamepad button) pressed, Escape
// cancels; a key another action holds asks which of the two keeps it; "Reset to defaults"
// puts every slot back. Each change is saved and installed at once.

#include <array>
#include <optional>
#include <string>

#include "common/access/key_bindings.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class ControlsPanel : public Behaviour {
public:
    // One caption per slot, rows in the order of Actions().
    std::array<std::array<Ref<Text>, kSlotCount>, kActionCount> slotTexts;
    Ref<Text> prompt;
    Ref<GameObject> clashDialog;
    Ref<Text> clashQuestion;
    Ref<Text> keepNewCaption;
    Ref<Text> keepOldCaption;

    // Each time it opens: the bindings as saved, no capture running.
    void OnEnable() override;
    void OnDisable() override;
    // Per frame: while capturing, the first key pressed after the capture began.
    void OnFrame() override;
    // After the frame: the menu's focus gets the keys back once a capture has ended.
    void OnAfterFrame() override;

    // Waits for the key of one slot (kPadSlot: a gamepad button).
    void StartCapture(Action action, int slot);
    // Escape: no change.
    void CancelCapture();
    // The key pressed for the slot being captured: bound at once, or the clash dialog shown.
    void Capture(const std::string& key);
    // The clash dialog's answers: the new action takes the key from the other, or the other keeps it.
    void KeepNew();
    void KeepOld();
    void ResetToDefaults();

    bool capturing() const { return target_.has_value(); }
    // Capturing, or a capture ended in this frame: Escape is then the capture's, not the menu's.
    bool keysTaken() const { return target_.has_value() || releaseKeys_; }
    bool clashShown() const { return clash_.has_value(); }

private:
    struct Slot {
        Action action;
        int slot;
    };
    void Bind(const KeyBindings& bindings);
    void EndCapture();
    void Refresh();
    void HoldMenuKeys(bool held);

    std::optional<Slot> target_;
    std::optional<KeyBindings::Holder> clash_;
    std::string pendingKey_;
    long long captureFrom_ = 0;  // the first frame whose keys count
    bool releaseKeys_ = false;
};

namespace home_ui {
// Builds the pop-up (hidden) over parent; returns it.
GameObject& AddControlsPanel(GameObject& parent);
}  // namespace home_ui

}  // namespace qv
