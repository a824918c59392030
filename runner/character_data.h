#pragma once
// One character's record, set up with the game's content.

#include <string>

namespace qv {

struct CharacterData {
    std::string characterName;
    std::string abilityText;
    std::string characterSelectSmall;  // sprite name; content only
    std::string characterSelectBig;    // sprite name; content only
    std::string characterModel;        // name of the template of the 3D model
    float speedMulti = 1;              // factor on the runner's speed
};

}  // namespace qv
