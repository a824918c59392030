/*
 * Writes the saved character's name into the home label, leaving the label alone when there are no
 * records.
 */
#include "screens/home_ui.h"

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/localized_text.h"

namespace qv {

void HomeUI::UpdateCharImage() {
    if (characterDatas.empty()) return;
    int saved = world().store().GetInt(key::kPlayerCharacter);
    // With four records, 4 or -1 becomes 0.
    if (saved < 0 || saved >= static_cast<int>(characterDatas.size())) saved = 0;
    const CharacterData& shown = characterDatas[static_cast<size_t>(saved)];
    if (Text* name = currentCharacterName.get()) ShowWord(*name, shown.nameWordId, shown.characterName);
}

}  // namespace qv
