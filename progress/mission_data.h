#pragma once
// One mission of the catalogue: raise a saved statistic by an amount, for a reward in Bytes.

#include <cstdint>
#include <string>

namespace qv {

struct MissionData {
    std::string missionImage;  // sprite
    std::string missionName;
    std::string missionDescription;
    // The text table's words for the name and the description, shown in the player's language;
    // "{amount}" in the description stands for missionAmountReq. The English above stays the
    // text where there is no table.
    std::string nameWordId;
    std::string descriptionWordId;
    std::int32_t missionAmountReq = 0;
    std::int32_t missionAmountDone = 0;
    std::string missionRewardImage;  // sprite
    std::string missionRewardType;
    std::int32_t missionRewardAmount = 0;
    std::string missionRewardAmountString;
    std::string statToTrack;  // one of the six "Stat_" keys
};

}  // namespace qv
