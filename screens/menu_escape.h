#pragma once
// Escape (or a gamepad's B) goes back one level on the home screen: an open service overlay, the
// splash, the shop's confirmation dialog, then a settings pop-up, the low-coins warning, a panel
// other than home (back to home). On the home panel itself it does nothing.

#include "platform/object.h"

namespace qv {

class MenuEscape : public Behaviour {
public:
    void OnFrame() override;
    // One level back; false when there was nothing to close.
    bool Back();
};

}  // namespace qv
