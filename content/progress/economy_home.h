#pragma once
// The menu scene's economy, as pieces the home screen places: the wallet and its managers, the
// reward chest, the missions panel, the top-score list and the coin shop with its confirmation
// dialog, in-app packs and low-coins warning. Panels fit a box of 1040 x 760 reference pixels,
// which both a landscape and a portrait screen hold.

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class World;
class GameObject;
class UIManager;
class MenuScreens;
class PauseAndScenes;

inline constexpr const char* kManagersName = "Managers";

// The menu manager's three parts on one object: the wallet, the menu screens and the pause
// and scene changes; the scene's GameManager beside them.
struct SceneManagers {
    UIManager& wallet;
    MenuScreens& menuScreens;
    PauseAndScenes& pauseAndScenes;
};

// The managers, with the wallet and the GameManager wired to each other.
SceneManagers AddManagers(World& world);
// The chest button with its countdown text ("Chest/ChestTimer").
void AddChest(GameObject& parent, Vec2 anchor);
GameObject& AddMissionsPanel(GameObject& parent);
// The ten rows of the local top scores ("ScoreList/Row1" ... "Row10").
GameObject& AddTopScoreList(GameObject& parent);

struct ShopPanel {
    Ref<GameObject> panel;
    Ref<GameObject> itemPage;
    Ref<GameObject> coinPage;
    Ref<GameObject> warning;
    Ref<Button> warningGoShop;
    Ref<Button> warningBack;
};
ShopPanel AddShop(GameObject& parent, UIManager& ui);

// The run scene's wallet and managers (no texts of their own; the HUD shows the stock).
void AddEconomyRun(World& world);

}  // namespace qv
