#pragma once
// The settings' "Accessibility" pop-up: game speed, music and effects levels, reduced motion.
// Every control is a button or a toggle, so the keyboard's and the gamepad's focus reach each
// one as the mouse and touch do. A change is saved in the store at once and applied at once.

#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class AccessibilityPanel : public Behaviour {
public:
    Ref<Text> speedValue;
    Ref<Text> musicValue;
    Ref<Text> effectsValue;
    Ref<Image> musicBar;
    Ref<Image> effectsBar;
    Ref<Toggle> reducedMotion;

    // Each time it opens: the controls as saved.
    void OnEnable() override;

    // The controls' work: each reads the saved options, changes one, saves and shows them.
    void StepSpeed(int step);
    void StepMusic(int step);
    void StepEffects(int step);
    void SetReducedMotion(bool on);

private:
    void Refresh();
};

namespace home_ui {
// Builds the pop-up (hidden) over the settings panel and the button on it that opens it.
GameObject& AddAccessibilityPanel(GameObject& settings);
}  // namespace home_ui

}  // namespace qv
