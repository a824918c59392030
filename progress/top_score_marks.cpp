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

void TopScoreMarks::SetVerified(std::vector<std::string> files) {
    verified_ = std::move(files);
    Refresh();
}

bool TopScoreMarks::IsMarked(int rank) const {
    const Store& store = world().store();
    if (rank < 1 || rank > key::kTopScoreRanks || !store.HasKey(key::HighScoreScore(rank))) return false;
    const std::string link = store.GetString(key::HighScoreReplay(rank));
    return !link.empty() && std::find(verified_.begin(), verified_.end(), link) != verified_.end();
}

void TopScoreMarks::Refresh() {
    const TextTable* table = Required(*this, TextTable::instance(world()), "TextTable");
    const std::string mark = table ? table->GetText("VerifiedID") : std::string("verified");
    for (size_t i = 0; i < marks.size(); ++i)
        if (Text* text = marks[i].get()) text->text = IsMarked(static_cast<int>(i) + 1) ? mark : std::string();
}

}  // namespace qv
