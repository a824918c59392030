#pragma once
// Opens the pause canvas from the keyboard: Escape pauses and resumes the run, and a window
// that loses focus pauses it, as players expect of a desktop game. Sits on the run's HUD.
// Resuming a running run counts "3", "2", "1" on the HUD first, as after a hit, with the run
// held still, so the player's hands are back before the runner is.

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class PauseAndScenes;

class PauseControl : public Behaviour {
public:
    // Input keys this control reads: Escape, and the front end's mark of a lost focus.
    static constexpr const char* kPauseKey = "escape";
    static constexpr const char* kFocusLostKey = "focus_lost";
    // Real seconds each number of the count back into the run shows.
    static constexpr float kResumeStepSeconds = 1;

    // The pause canvas it opens; the scene's registered one when left empty.
    Ref<PauseAndScenes> pauseScreens;

    // Per frame: Escape pauses or resumes (or closes the loss replay); a lost focus pauses.
    void OnFrame() override;
    // The routine's hold on game time ends with the HUD.
    void OnDisable() override;

    // The pause canvas's Resume: closes the canvas, then counts the running runner back in
    // (a runner that is not running has a countdown of its own to come and goes on at once).
    void Resume();
    // True while the count back into the run shows.
    bool resuming() const { return resuming_; }

private:
    PauseAndScenes* manager() const;
    Routine CountBackIn();
    void EndCount();

    bool resuming_ = false;
};

}  // namespace qv
