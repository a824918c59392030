/*
 * Turns a row's place among its siblings into both its rank label and its index into the
 * high-score table. This happens once, in OnStart, so a score saved later does not change a row
 * already filled.
 */
#include "progress/score_list_item.h"

#include <vector>

#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "services/localized_text.h"

namespace qv {

namespace {

// Compares addresses to find the object among its parent's children; an object without a parent
// counts as the first.
size_t SiblingIndex(const GameObject& object) {
    const GameObject* parent = object.parent();
    if (!parent) return 0;
    for (size_t i = 0; i < parent->childCount(); ++i)
        if (&parent->child(i) == &object) return i;
    return 0;
}

}  // namespace

void ScoreListItem::OnStart() {
    const size_t position = SiblingIndex(gameObject());
    if (RankText) RankText->text = "#" + std::to_string(position + 1);
    const std::vector<Scores> table = HighScoreManager::_instance(world()).GetHighScore();
    // With three entries, the fourth row (position 3) stops here: it shows "#4" and keeps its name
    // and score texts.
    if (position >= table.size()) return;
    // An assisted run says so beside its name: its score is not set among the others unmarked.
    if (PlayerNameText)
        PlayerNameText->text =
            table[position].name + (table[position].assisted ? " (" + WordText(world(), "AccessAssistedID", "assisted") + ")" : "");
    if (PlayerScoreText) PlayerScoreText->text = std::to_string(table[position].score);
}

}  // namespace qv
