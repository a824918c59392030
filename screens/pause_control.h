#pragma once
// Opens the pause canvas from the keyboard: Escape pauses and resumes the run, and a window
// that loses focus pauses it, as players expect of a desktop game. Sits on the run's HUD.

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class PauseAndScenes;

class PauseControl : public Behaviour {
public:
    // Input keys this control reads: Escape, and the front end's mark of a lost focus.
    static constexpr const char* kPauseKey = "escape";
    static constexpr const char* kFocusLostKey = "focus_lost";

    // The pause canvas it opens; the scene's registered one when left empty.
    Ref<PauseAndScenes> pauseScreens;

    // Per frame: Escape flips the pause (or closes the loss replay); a lost focus pauses.
    void OnFrame() override;
};

}  // namespace qv
