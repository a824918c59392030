/*
 * Starts a timed routine whenever the object is enabled, hiding cnvSplash after kShownSeconds if
 * it is still active.
 */
#include "screens/canvas_splash_script.h"

namespace qv {

void canvasSplashScript::OnEnable() { StartRoutine(HideLater()); }

Routine canvasSplashScript::HideLater() {
    co_await WaitSeconds{kShownSeconds};
    if (cnvSplash && cnvSplash->activeSelf()) cnvSplash->SetActive(false);
}

}  // namespace qv
