#pragma once
// The run's HUD canvas: the countdown and lose message (BasicGameplayUI), the score and coin
// texts (PlayScore), the life icons and the first-run tutorial (TutorialUI).

#include <vector>

#include "platform/ref.h"

namespace qv {

class World;
class GameObject;
class RawImage;

// The life icons' textures: a remaining life and a lost one (built-in sprites of the front end).
inline constexpr const char* kLifeTexture = "heart";
inline constexpr const char* kLostLifeTexture = "heart_empty";

// Builds the HUD canvas as a root of the scene being built and returns it.
GameObject& BuildHud(World& world);
// The HUD's life icons, index 0 first; empty before BuildHud.
std::vector<Ref<RawImage>> HudLifeIcons(World& world);

}  // namespace qv
