#pragma once
// Ties a character model of the run scene to its record.

#include "platform/object.h"
#include "runner/character_data.h"

namespace qv {

class DataHolder : public Component {
public:
    CharacterData characterData;
};

}  // namespace qv
