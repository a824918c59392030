#pragma once
// Desktop stand-in for the rate prompt: a small dialog with "Rate" and "Not now".

#include "services/rate_prompt.h"

namespace qv {

class DesktopRatePrompt : public RatePrompt {
public:
    void OnCreate() override;
    void ShowNow() override;
    // The dialog's buttons: rated says which one was pressed.
    void Answer(bool rated);
    bool open() const { return dialog_ && dialog_->activeSelf(); }

private:
    Ref<GameObject> dialog_;
};

}  // namespace qv
