/*
 * Switches menus, score tabs and the splash by turning objects on and off, and stores the chosen
 * character and song. It holds references but no record of what is open, so that is read from the
 * objects themselves. OnCreate registers the instance and raises the splash, and OnStart sets the
 * first tab and, in the home scene, the default menu.
 */
#include "screens/menu_screens.h"

#include <string>

#include "common/saved_keys.h"
#include "platform/animator_component.h"
#include "platform/random.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/store_confirmation.h"
#include "screens/bottom_modified.h"
#include "screens/home_ui.h"
#include "services/game_service.h"

namespace qv {

namespace {

constexpr int kHomeSceneIndex = 0;
constexpr int kStoreMenu = 4;
constexpr int kStoreButton = 3;
// RandomSong draws from more numbers than there are songs; the music box keeps any in range.
constexpr int kRandomSongMax = 9;

// Skips an unset object and one already in the wanted state, so SetActive is called only for a
// real change.
void SetActive(const Ref<GameObject>& object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

bool Shown(const Ref<GameObject>& object) { return object && object->activeSelf(); }

}  // namespace

void MenuScreens::OnCreate() {
    InstancesOf(world()).Set<MenuScreens>(this);
    if (cnvSplash) cnvSplash->SetActive(true);
}

void MenuScreens::OnStart() {
    const bool home = world().activeScene().buildIndex() == kHomeSceneIndex;
    if (home) world().log().Line("True");
    if (scoresButtons) SwapScoreRegion(0);
    if (!home) return;
    // With state false the menu number is not used: entry 0 is shown whatever it is.
    MenuToggles(false, 0);
    if (HomeUI* homeUi = Required(*this, HomeUI::instance(world()), "HomeUI")) homeUi->UpdateCharImage();
}

void MenuScreens::UpdateCharacterCamera(bool overlaid) {
    if (!characterCamera) return;
    // The home canvas can be active while the splash is still up, so both are tested.
    const bool homeAlone = Shown(cnvHome) && !Shown(cnvSplash) && !overlaid;
    SetActive(characterCamera, homeAlone);
}

void MenuScreens::MenuToggles(bool state, int menu) {
    for (const Ref<GameObject>& entry : menus) SetActive(entry, false);
    // A number outside the list gives an empty reference, which SetActive ignores. With five
    // menus, turning on menu 7 therefore hides them all and shows none.
    auto entry = [this](int index) -> Ref<GameObject> {
        return index >= 0 && index < static_cast<int>(menus.size()) ? menus[static_cast<size_t>(index)] : Ref<GameObject>();
    };
    if (!state) {
        SetActive(entry(0), true);
        return;
    }
    // The bar must have more than three buttons before index 3 is used. A missing bar or dialog
    // skips its own step and the menu entry still shows.
    if (menu == kStoreMenu) {
        SetActive(entry(kStoreMenu), true);
        if (BottomBarButtons* bar = Required(*this, BottomBarButtons::instance(world()), "BottomBarButtons");
            bar && bar->buttons.size() > kStoreButton)
            SetActive(bar->buttons[kStoreButton], true);
        if (StoreConfirmation* store = Required(*this, StoreConfirmation::instance(world()), "StoreConfirmation"))
            store->ShowPage(true);
    } else if (menu == 1) {
        SetActive(entry(0), true);
    }
    // For menu 1 this leaves entries 0 and 1 both shown; for menu 4 the entry is already active
    // and nothing changes.
    SetActive(entry(menu), true);
}

void MenuScreens::SwapScoreRegion(int region) {
    world().log().Line("Score Region set to " + std::to_string(region));
    SetActive(scoresLocal, region == 0);
    SetActive(scoresFriends, region == 1);
    SetActive(scoresWorld, region == 2);
    // Region 0 stops here, so the call from OnStart opens no service screen. An unknown region
    // such as 3 also stops here, with all three tabs hidden.
    if (region != 1 && region != 2) return;
    GameService* service = Required(*this, GameService::instance(world()), "GameService");
    if (region == 1) {
        world().log().Line("OnClicked Achivements");
        if (service) service->ShowAchievements();
    } else {
        world().log().Line("OnClicked LeaderBoard");
        if (service) service->ShowLeaderboards();
    }
}

void MenuScreens::CharSelect(int charNum) { world().store().SetInt(key::kPlayerCharacter, charNum); }

void MenuScreens::SongSelect(int songNum) { world().store().SetInt(key::kSong, songNum); }

// Writes text under the same key where SongSelect writes a number, so the stored type depends on
// which of them ran.
void MenuScreens::RandomSong() {
    world().store().SetString(key::kSong, std::to_string(world().random().IntInclusive(0, kRandomSongMax)));
}

void MenuScreens::MoveLeft(Animator& toLeft) { toLeft.SetTrigger("Left"); }
void MenuScreens::MoveCenter(Animator& toCenter) { toCenter.SetTrigger("Center"); }
void MenuScreens::MoveRight(Animator& toRight) { toRight.SetTrigger("Right"); }
void MenuScreens::CanvasSwapFrom(Animator& from) { from.SetBool("Opened", false); }
void MenuScreens::CanvasSwapTo(Animator& to) { to.SetBool("Opened", true); }

// The character panel is shown even when the splash is already hidden.
void MenuScreens::CloseStartCanvasThreeSeconds() {
    if (BottomModified* bar = world().FindComponent<BottomModified>()) SetActive(bar->CharacterPanel_S, true);
    if (Shown(cnvSplash)) cnvSplash->SetActive(false);
}

void MenuScreens::Quit() { world().Quit(); }

}  // namespace qv
