/*
 * Supplies the menu's missions as a fixed list of plain records. One local builder expands each
 * short row into a full record and fills in the reward picture, type and text that all rows share.
 * The list is built anew on each call and returned by value, so a caller may change its copy. No
 * progress is kept here: a record only names the statistic to track and the amount required.
 */
#include "content/progress/mission_catalogue.h"

#include "common/saved_keys.h"

namespace qv {

namespace {

// The texts are the table's words; the English beside them is for a world without a table.
MissionData Mission(const char* nameId, const char* name, const char* descriptionId, const char* description,
                    int required, int reward, std::string_view stat, const char* picture) {
    MissionData m;
    m.missionImage = picture;
    m.missionName = name;
    m.missionDescription = description;
    m.nameWordId = nameId;
    m.descriptionWordId = descriptionId;
    m.missionAmountReq = required;
    m.missionRewardImage = "coin";
    m.missionRewardType = "Bytes";
    m.missionRewardAmount = reward;
    // The reward is held as a number and as text, so 500 also becomes "500 Bytes".
    m.missionRewardAmountString = std::to_string(reward) + " Bytes";
    m.statToTrack = std::string(stat);
    return m;
}

}  // namespace

// Records are referred to by number, so inserting or reordering rows changes which mission a
// number means. The amount in the English text is typed separately and must match the required
// amount.
std::vector<MissionData> MissionCatalogue() {
    return {
        Mission("MissionMarathonID", "Marathon", "MissionRunID", "Run 100 km", 100, 500, key::kStatDistanceRun, "arrow_up"),
        Mission("MissionLeapID", "Leap of Faith", "MissionJumpID", "Jump over 10 obstacles", 10, 250, key::kStatObsJumped,
                "arrow_up"),
        Mission("MissionLowRiderID", "Low Rider", "MissionSlideID", "Slide under 10 obstacles", 10, 250,
                key::kStatObsSlide, "arrow_down"),
        Mission("MissionShieldBearerID", "Shield Bearer", "MissionShieldsID", "Activate 5 shields", 5, 300,
                key::kStatShieldsGot, "shield"),
        Mission("MissionHoverPilotID", "Hover Pilot", "MissionHoversID", "Activate 5 hover packs", 5, 400,
                key::kStatHoversGot, "jetpack"),
        Mission("MissionMagneticID", "Magnetic", "MissionMagnetsID", "Activate 5 coin magnets", 5, 400,
                key::kStatMagnetsGot, "magnet"),
        Mission("MissionLongHaulID", "Long Haul", "MissionRunID", "Run 500 km", 500, 1500, key::kStatDistanceRun,
                "arrow_up"),
        Mission("MissionHurdlerID", "Hurdler", "MissionJumpID", "Jump over 30 obstacles", 30, 1000, key::kStatObsJumped,
                "arrow_up"),
    };
}

}  // namespace qv
