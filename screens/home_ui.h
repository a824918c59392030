#pragma once
// The home screen's label of the chosen character.

#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/widgets.h"
#include "runner/character_data.h"

namespace qv {

class HomeUI : public Behaviour {
public:
    static const Ref<HomeUI>& instance(const World& world) { return InstancesOf(world).Get<HomeUI>(); }
    Ref<Text> currentCharacterName;
    int currentCharacterNumber = 0;
    std::vector<CharacterData> characterDatas;

    void OnCreate() override { InstancesOf(world()).Set<HomeUI>(this); }
    void OnStart() override { UpdateCharImage(); }
    // Writes the name of the saved "PlayerCharacter" (a number outside the records: the first).
    void UpdateCharImage();
};

}  // namespace qv
