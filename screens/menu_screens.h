#pragma once
// The menu manager's screens: the menu toggles, the top-score tabs, the saved choices of
// character and song, the canvas slides, the splash and the character camera. One per scene,
// beside the wallet (UIManager) on the managers' object.

#include <vector>

#include "platform/object.h"
#include "platform/instances.h"
#include "platform/ref.h"

namespace qv {

class Animator;

class MenuScreens : public Behaviour {
public:
    static const Ref<MenuScreens>& instance(const World& world) { return InstancesOf(world).Get<MenuScreens>(); }

    Ref<GameObject> cnvSplash;
    Ref<GameObject> cnvHome;
    // The menus the menu toggles switch; entry 0 is the default menu.
    std::vector<Ref<GameObject>> menus;
    Ref<GameObject> scoresButtons;
    Ref<GameObject> scoresLocal;
    Ref<GameObject> scoresFriends;
    Ref<GameObject> scoresWorld;
    // The camera that shows the chosen character on the home screen.
    Ref<GameObject> characterCamera;

    // Creation: registers the instance and shows the splash.
    void OnCreate() override;
    // Start-up: the local-scores tab; in the menu scene also the default menu and the
    // character's name.
    void OnStart() override;
    // The character camera is on only while the home canvas shows alone; overlaid tells whether
    // the settings or the loading canvas shows.
    void UpdateCharacterCamera(bool overlaid);
    // Hides every menu; state false shows entry 0 only; menu 4 also shows the bottom bar's fourth
    // button and opens the shop on its item page; menu 1 comes with entry 0.
    void MenuToggles(bool state, int menu);
    // Shows the tab's content: 0 local scores, 1 achievements, 2 the world board (1 and 2 open
    // the game service's screens).
    void SwapScoreRegion(int region);
    // Saves "PlayerCharacter".
    void CharSelect(int charNum);
    // Saves "Song" as a whole number.
    void SongSelect(int songNum);
    // Saves under "Song" a random whole number 0 to 9 as text.
    void RandomSong();
    // Animator triggers "Left", "Center", "Right" and the bool "Opened" of a sliding canvas.
    void MoveLeft(Animator& toLeft);
    void MoveCenter(Animator& toCenter);
    void MoveRight(Animator& toRight);
    void CanvasSwapFrom(Animator& from);
    void CanvasSwapTo(Animator& to);
    // Hides the splash at once and shows the home screen's character panel.
    void CloseStartCanvasThreeSeconds();
    // Ends the application after this frame.
    void Quit();
};

}  // namespace qv
