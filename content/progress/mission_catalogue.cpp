/*
 * Holds the fixed list of missions and builds it anew at each call. Mission fills a record from
 * the few values that differ and gives it the shared coin picture and reward type.
 */
#include "content/progress/mission_catalogue.h"

#include "common/saved_keys.h"

namespace qv {

namespace {

MissionData Mission(const char* name, const char* description, int required, int reward, std::string_view stat,
                    const char* picture) {
    MissionData m;
    m.missionImage = picture;
    m.missionName = name;
    m.missionDescription = description;
    m.missionAmountReq = required;
    m.missionRewardImage = "coin";
    m.missionRewardType = "Bytes";
    m.missionRewardAmount = reward;
    // The display text is derived from the amount, so the two cannot disagree: 250 becomes "250
    // Bytes".
    m.missionRewardAmountString = std::to_string(reward) + " Bytes";
    m.statToTrack = std::string(stat);
    return m;
}

}  // namespace

// Records are known by their position, so inserting or reordering changes which mission a number
// means. Two missions may track the same statistic, as Marathon and Long Haul do with 100 and 500
// km.
std::vector<MissionData> MissionCatalogue() {
    return {
        Mission("Marathon", "Run 100 km", 100, 500, key::kStatDistanceRun, "arrow_up"),
        Mission("Leap of Faith", "Jump over 10 obstacles", 10, 250, key::kStatObsJumped, "arrow_up"),
        Mission("Low Rider", "Slide under 10 obstacles", 10, 250, key::kStatObsSlide, "arrow_down"),
        Mission("Shield Bearer", "Activate 5 shields", 5, 300, key::kStatShieldsGot, "shield"),
        Mission("Hover Pilot", "Activate 5 hover packs", 5, 400, key::kStatHoversGot, "jetpack"),
        Mission("Magnetic", "Activate 5 coin magnets", 5, 400, key::kStatMagnetsGot, "magnet"),
        Mission("Long Haul", "Run 500 km", 500, 1500, key::kStatDistanceRun, "arrow_up"),
        Mission("Hurdler", "Jump over 30 obstacles", 30, 1000, key::kStatObsJumped, "arrow_up"),
    };
}

}  // namespace qv
