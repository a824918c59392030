#pragma once
// The run's HUD canvas: the countdown (BasicGameplayUI), the score and coin
// texts (PlayScore) and the first-run tutorial (TutorialUI).

namespace qv {

class World;
class GameObject;

// Builds the HUD canvas as a root of the scene being built and returns it.
GameObject& BuildHud(World& world);

}  // namespace qv
