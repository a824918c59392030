/*
 * Puts the chosen character on show and saves the choice. OnStart and both arrows end in
 * SelectCharacter, which corrects the number, replaces the model or sets the sprite's parameter,
 * writes the texts and stores the number. A new model then stays on its first layer until OnFrame
 * sees the idle state and moves it to the drawn one.
 */
#include "screens/character_select_ui.h"

#include <string>

#include "common/saved_keys.h"
#include "platform/drawables.h"
#include "platform/store.h"
#include "platform/world.h"
#include "screens/home_ui.h"
#include "services/localized_text.h"

namespace qv {

namespace {

constexpr std::string_view kIdleState = "Idle";
constexpr std::string_view kCharacterParameter = "Character";

GameObject* FirstSkinnedMesh(GameObject& model) {
    const SkinnedMesh* mesh = model.GetComponentInChildren<SkinnedMesh>(true);
    return mesh ? &mesh->gameObject() : nullptr;
}

// Object and mesh move together, because OnFrame looks only at the object's layer to decide
// whether the move is still due.
void PutOnLayer(GameObject& model, int layer) {
    model.SetLayer(layer);
    if (GameObject* mesh = FirstSkinnedMesh(model)) mesh->SetLayer(layer);
}

}  // namespace

void CharacterSelectUI::OnStart() {
    Store& store = world().store();
    if (!store.HasKey(key::kPlayerCharacter)) store.SetInt(key::kPlayerCharacter, 0);
    _characterNumber = store.GetInt(key::kPlayerCharacter);
    SelectCharacter(_characterNumber);
}

GameObject* CharacterSelectUI::currentModel() const {
    if (!charHolder3d || charHolder3d->childCount() == 0) return nullptr;
    // A model removed this frame is still a child until the end of the frame.
    for (const auto& child : charHolder3d->children())
        if (!child->destroyed()) return child.get();
    return nullptr;
}

void CharacterSelectUI::SelectCharacter(int n) {
    // The records are indexed by the number; a stray saved number shows the first character and
    // is corrected where it is kept, so next and previous step on from the character shown.
    if (n < 0 || n >= static_cast<int>(characterDatas.size())) n = 0;
    // Without records nothing is shown or saved, and the index below would have nothing to reach.
    if (characterDatas.empty()) return;
    _characterNumber = n;
    const CharacterData& data = characterDatas[static_cast<size_t>(n)];
    if (is3D) {
        // The old model stays a child until the end of the frame, so for now the holder has two
        // and currentModel must skip the destroyed one.
        if (GameObject* old = currentModel()) world().Destroy(*old);
        if (charHolder3d) {
            const Transform& holder = charHolder3d->transform();
            GameObject& model = world().Create(data.characterModel, holder.position(), holder.rotation(), charHolder3d.get());
            PutOnLayer(model, kNewModelLayer);
        }
    } else if (spriteAnim) {
        spriteAnim->SetFloat(std::string(kCharacterParameter), static_cast<float>(_characterNumber));
    }
    if (HomeUI* home = HomeUI::instance(world()).get()) {
        if (Text* name = home->currentCharacterName.get()) ShowWord(*name, data.nameWordId, data.characterName);
        home->currentCharacterNumber = n;
    }
    if (Text* ability = charAbility.get()) ShowWord(*ability, data.abilityWordId, data.abilityText);
    // Saved after the correction: with four records, a stored 7 becomes 0 here.
    world().store().SetInt(key::kPlayerCharacter, n);
}

void CharacterSelectUI::OnFrame() {
    if (is3D) {
        // Once the model is on the shown layer this test fails and the animator is no longer
        // looked up.
        if (GameObject* model = currentModel(); model && model->layer() != kShownLayer) {
            const Animator* animator = model->GetComponent<Animator>();
            if (animator && animator->CurrentStateName(0) == kIdleState) PutOnLayer(*model, kShownLayer);
        }
    }
    if (charHolder3d && charHolder3d->activeSelf() != is3D) charHolder3d->SetActive(is3D);
    if (spriteAnim && spriteAnim->gameObject().activeSelf() == is3D) spriteAnim->gameObject().SetActive(!is3D);
}

void CharacterSelectUI::OnNextSelected() {
    // Wraps by kCharacterCount: from 3 the step gives 4, which becomes 0.
    int n = _characterNumber + 1;
    if (n > kCharacterCount - 1) n = 0;
    _characterNumber = n;
    world().log().Line(std::to_string(n) + " on next");
    SelectCharacter(n);
}

void CharacterSelectUI::OnPreviousSelected() {
    // From 0 the step gives -1, which becomes 3, the last of the four.
    int n = _characterNumber - 1;
    if (n < 0) n = kCharacterCount - 1;
    _characterNumber = n;
    world().log().Line(std::to_string(n) + " on prev");
    SelectCharacter(n);
}

}  // namespace qv
