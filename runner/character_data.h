#pragma once
// One character's record, set up with the game's content.

#include <string>

namespace qv {

struct CharacterData {
    std::string characterName;
    std::string abilityText;
    // The text table's words for the name and the ability, in the player's language; the English
    // above stays the text where there is no table.
    std::string nameWordId;
    std::string abilityWordId;
    std::string characterSelectSmall;  // sprite name; content only
    std::string characterSelectBig;    // sprite name; content only
    std::string characterModel;        // name of the template of the 3D model
    float speedMulti = 1;              // factor on the runner's speed
};

}  // namespace qv
