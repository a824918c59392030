#pragma once
// A toggle that switches the menus: its change calls MenuScreens::MenuToggles with its state.

#include "platform/object.h"

namespace qv {

class MenuOptionToggle : public Behaviour {
public:
    // Bound to the change of the toggle on this object.
    void MenuToggle(int menu);
};

}  // namespace qv
