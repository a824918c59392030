/*
 * Takes one layer off the home screen for each press of Escape. Back tests the layers from the top
 * down and returns at the first one it closes, so the order of the tests decides what goes first.
 */
#include "screens/menu_escape.h"

#include "platform/world.h"
#include "progress/store_confirmation.h"
#include "screens/bottom_modified.h"
#include "screens/menu_screens.h"
#include "services/overlay_widgets.h"

namespace qv {

namespace {
// Looks at the whole hierarchy, so a panel under a hidden parent does not use up the press.
bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
}  // namespace

void MenuEscape::OnFrame() {
    if (world().input().GetKeyDown("escape")) Back();
}

bool MenuEscape::Back() {
    // A service's overlay (an advertisement, the achievements sheet, ...) sits above every menu.
    if (CloseOpenOverlay(world())) return true;
    MenuScreens* screens = MenuScreens::instance(world()).get();
    if (screens && screens->cnvSplash && screens->cnvSplash->activeSelf()) {
        screens->CloseStartCanvasThreeSeconds();
        return true;
    }
    StoreConfirmation* dialog = StoreConfirmation::instance(world()).get();
    if (dialog && Shown(dialog->ConfirmationBox)) {
        dialog->CloseConfirmation();
        return true;
    }
    BottomModified* bar = world().FindComponent<BottomModified>();
    // The remaining layers belong to the bottom bar.
    if (!bar) return false;
    if (GameObject* popup = bar->OpenPopup()) {
        // Support and privacy have their own close handlers; any other pop-up goes through the
        // music one.
        if (popup == bar->supportPanel.get()) bar->OnSupportPopupCloseClicked();
        else if (popup == bar->privacyPolicyPanel.get()) bar->OnPrivacyPolicyPopupCloseClicked();
        else bar->OnMusicPopupCloseButtonClicked();
        return true;
    }
    if (Shown(bar->warningCoins)) {
        bar->warningCoins->SetActive(false);
        return true;
    }
    for (const Ref<GameObject>& panel : bar->MainPanels()) {
        // Home is skipped because it is where going back ends.
        if (panel != bar->homePanel && Shown(panel)) {
            bar->OnHomePanelClicked();
            return true;
        }
    }
    return false;
}

}  // namespace qv
