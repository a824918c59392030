#pragma once
// The HUD's key hints: each button that an action also has a key for names the player's key
// ("[1]" above the shield button), as bound when the run began.

namespace qv {

class GameObject;

// Adds the hints to the power-up and pause buttons found under hud. They are drawn only, so
// the run's state is the same with or without them.
void AddBindingHints(GameObject& hud);

}  // namespace qv
