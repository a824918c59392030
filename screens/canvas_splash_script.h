#pragma once
// The splash canvas at launch: hidden three seconds after it was shown (MenuScreens'
// CloseStartCanvasThreeSeconds hides it at once).

#include "platform/object.h"

namespace qv {

class canvasSplashScript : public Behaviour {
public:
    static constexpr float kShownSeconds = 3;
    Ref<GameObject> cnvSplash;

    // Each activation starts the wait.
    void OnEnable() override;

private:
    Routine HideLater();
};

}  // namespace qv
