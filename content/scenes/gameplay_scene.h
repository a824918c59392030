#pragma once
// The run scene "GamePlay": track generator, runner, camera rig, HUD, light
// and sky, plus the hazards once their content exists.

namespace qv {

class World;

// Builds the run scene's objects into the scene being loaded; registers the
// chunk templates first when this world has none yet.
void BuildGamePlayScene(World& world);

}  // namespace qv
