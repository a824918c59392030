#pragma once
// The run's caption board: a line of high-contrast text on a dark plate at the bottom centre,
// above the power-up buttons. Built only while the player has captions on.

namespace qv {

class GameObject;

// Adds the board under hud when the saved options ask for captions.
void AddCaptionBoard(GameObject& hud);

}  // namespace qv
