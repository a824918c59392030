#include "screens/menu_option_toggle.h"

#include "platform/required.h"
#include "platform/widgets.h"
#include "progress/ui_manager.h"

namespace qv {

void MenuOptionToggle::MenuToggle(int menu) {
    const Toggle* toggle = GetComponent<Toggle>();
    UIManager* ui = Required(*this, UIManager::UIInstance(world()), "UIManager");
    if (!toggle || !ui) return;
    ui->MenuToggles(toggle->isOn(), menu);
}

}  // namespace qv
