#pragma once
// Opens the pause canvas from the keyboard: Escape pauses and resumes the run, and a window
// that loses focus pauses it, as players expect of a desktop game. Sits on the run's HUD.

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class UIManager;

class PauseControl : public Behaviour {
public:
    // Input keys this control reads: Escape, and the front end's mark of a lost focus.
    static constexpr const char* kPauseKey = "escape";
    static constexpr const char* kFocusLostKey = "focus_lost";

    Ref<UIManager> uiManager;

    // Per frame: Escape flips the pause (or closes the loss replay); a lost focus pauses.
    void OnFrame() override;
};

}  // namespace qv
