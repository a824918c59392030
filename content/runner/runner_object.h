#pragma once
// The runner of the run scene: tagged "Player", with its body, trigger
// capsule, voice, swipe detector, movement and the four character models.

namespace qv {

class World;
class GameObject;

// Builds the runner as a root of the scene being built and returns it; build
// the HUD first, so the runner finds its life icons. Registers the blast it
// leaves where it smashes an enemy.
GameObject& BuildRunner(World& world);

}  // namespace qv
