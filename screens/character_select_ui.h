#pragma once
// The character-selection panel: shows the chosen character's live 3D model (or a sprite
// animation), its name on the home screen and its ability, and saves the choice under
// "PlayerCharacter", which the run reads. A new model is created on rendering layer 0 and
// moves to layer 9, the one the character camera draws, once its animation plays "Idle", so it
// is never seen in a half-started pose.

#include <vector>

#include "platform/animator_component.h"
#include "platform/instances.h"
#include "platform/object.h"
#include "platform/widgets.h"
#include "runner/character_data.h"

namespace qv {

class CharacterSelectUI : public Behaviour {
public:
    static const Ref<CharacterSelectUI>& instance(const World& world) { return InstancesOf(world).Get<CharacterSelectUI>(); }
    // The layer the character camera draws; a model elsewhere is not shown.
    static constexpr int kShownLayer = 9;
    static constexpr int kNewModelLayer = 0;
    static constexpr int kCharacterCount = 4;

    std::vector<CharacterData> characterDatas;
    Ref<GameObject> charHolder3d;
    Ref<Text> charAbility;
    int _characterNumber = 0;
    Ref<Animator> spriteAnim;
    bool is3D = true;

    void OnCreate() override { InstancesOf(world()).Set<CharacterSelectUI>(this); }
    // Start-up: the saved character (0, saved, on a first launch) is selected.
    void OnStart() override;
    // Per frame: the layer rule, and the 3D holder or the sprite shown as is3D says.
    void OnFrame() override;

    // Shows, names and saves character n (a number outside the records is taken as 0).
    void SelectCharacter(int characterNumber);
    // Bound to the panel's arrows: the next or previous of the four, wrapping.
    void OnNextSelected();
    void OnPreviousSelected();

    // The model shown now (the holder's first child), or nullptr.
    GameObject* currentModel() const;
};

}  // namespace qv
