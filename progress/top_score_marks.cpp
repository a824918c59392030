/*
 * Compares the top-score entries in the saved store with the list handed to SetVerified and writes
 * the mark or an empty text into each row. Until SetVerified is called that list is empty and no
 * row is marked.
 */
#include "progress/top_score_marks.h"

#include <algorithm>

#include "common/saved_keys.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/text_table.h"

namespace qv {

void TopScoreMarks::OnCreate() { InstancesOf(world()).Set<TopScoreMarks>(this); }

void TopScoreMarks::OnEnable() { Refresh(); }

void TopScoreMarks::SetVerified(std::vector<VerifiedEntry> entries) {
    verified_ = std::move(entries);
    Refresh();
}

bool TopScoreMarks::IsMarked(int rank) const {
    const Store& store = world().store();
    if (rank < 1 || rank > key::kTopScoreRanks || !store.HasKey(key::HighScoreScore(rank))) return false;
    const std::string link = store.GetString(key::HighScoreReplay(rank));
    const std::string hash = store.GetString(key::HighScoreReplayHash(rank));
    const int score = store.GetInt(key::HighScoreScore(rank));
    // All three must match the same verified entry. The rank is not compared, so an entry that
    // moved down the table together with its link still counts.
    return !link.empty() && std::any_of(verified_.begin(), verified_.end(), [&](const VerifiedEntry& v) {
               return v.file == link && v.contentHash == hash && v.score == score;
           });
}

void TopScoreMarks::Refresh() {
    const TextTable* table = Required(*this, TextTable::instance(world()), "TextTable");
    const std::string mark = table ? table->GetText("VerifiedID") : std::string("verified");
    // marks[0] belongs to rank 1; a row past the last rank gets an empty text.
    for (size_t i = 0; i < marks.size(); ++i)
        if (Text* text = marks[i].get()) text->text = IsMarked(static_cast<int>(i) + 1) ? mark : std::string();
}

}  // namespace qv
