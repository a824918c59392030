#pragma once
// The menu scene's economy: the wallet and its managers, the reward chest, the missions panel,
// the top-score list and the coin shop with its confirmation dialog and in-app packs.

namespace qv {

class World;
class GameObject;

// Object names of the panels, for tests and scripted presses.
inline constexpr const char* kEconomyCanvasName = "EconomyCanvas";
inline constexpr const char* kManagersName = "Managers";

void AddEconomyHome(World& world);
// The run scene's wallet and managers (no texts of their own; the HUD shows the stock).
void AddEconomyRun(World& world);

}  // namespace qv
