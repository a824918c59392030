#pragma once
// The four runner characters, built from primitives, each with its record
// and its animator, and the poser that moves their limbs from the animator.

#include <vector>

#include "platform/animator.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "runner/character_data.h"

namespace qv {

class World;

// Number of characters the selection can save (0 to 3).
inline constexpr int kCharacterCount = 4;

// The record of a character index; index 0 for an index outside 0..3.
const CharacterData& CharacterRecord(int character);

// All four records, by character number.
std::vector<CharacterData> CharacterRecords();

// Templates of the four models by their records' characterModel names, for the menu's
// character selection (each a model with its animator and poser; its body is a SkinnedMesh).
void AddCharacterModelTemplates(World& world);

// The runner's animation controller: the states, triggers, floats and bools the game names.
AnimatorController BuildRunnerController();

// Creates the four models as children of the runner, each with a DataHolder,
// an Animator and a CharacterPoser; returns them by character index.
std::vector<Ref<GameObject>> AddCharacterModels(World& world, GameObject& runner);

// Poses a character's limbs from its animator after the frame's handlers, so
// the front end draws meshes only. Sits on the model's root.
class CharacterPoser : public Behaviour {
public:
    Ref<GameObject> hips, torso, head, leftArm, rightArm, leftLeg, rightLeg;

    // After the animators advanced: places hips and limbs for the current state blend.
    void OnAfterFrame() override;

private:
    Ref<Animator> animator_;  // the model's own, found once
};

}  // namespace qv
