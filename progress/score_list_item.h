#pragma once
// One row of the top-score list: its rank from its place among its siblings, and the table's
// entry at that rank, filled once at start-up. A row past the table's end keeps its texts.

#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"

namespace qv {

class ScoreListItem : public Behaviour {
public:
    std::int32_t score = 0;
    std::string Name = "Player Name";
    Ref<Text> RankText;
    Ref<Text> PlayerNameText;
    Ref<Text> PlayerScoreText;

    void OnStart() override;
};

}  // namespace qv
