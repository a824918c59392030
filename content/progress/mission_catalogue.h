#pragma once
// The missions of the menu's missions panel. The first run's "123" names records 1, 2 and 3.

#include <vector>

#include "progress/mission_data.h"

namespace qv {

std::vector<MissionData> MissionCatalogue();

}  // namespace qv
