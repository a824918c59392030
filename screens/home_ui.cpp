/*
 * Fills the home screen's name label from the saved character number, and leaves it untouched when
 * there are no records or no label.
 */
#include "screens/home_ui.h"

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

void HomeUI::UpdateCharImage() {
    if (characterDatas.empty()) return;
    int saved = world().store().GetInt(key::kPlayerCharacter);
    if (saved < 0 || saved >= static_cast<int>(characterDatas.size())) saved = 0;
    if (currentCharacterName) currentCharacterName->text = characterDatas[static_cast<size_t>(saved)].characterName;
}

}  // namespace qv
