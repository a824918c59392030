/*
 * Forwards its toggle's state and the given menu number to the menu screens, doing nothing if
 * either component is missing.
 */
#include "screens/menu_option_toggle.h"

#include "platform/required.h"
#include "platform/widgets.h"
#include "screens/menu_screens.h"

namespace qv {

void MenuOptionToggle::MenuToggle(int menu) {
    const Toggle* toggle = GetComponent<Toggle>();
    MenuScreens* screens = Required(*this, MenuScreens::instance(world()), "MenuScreens");
    if (!toggle || !screens) return;
    screens->MenuToggles(toggle->isOn(), menu);
}

}  // namespace qv
