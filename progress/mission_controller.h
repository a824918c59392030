#pragma once
// One mission slot: progress is the tracked statistic minus the slot's baseline, computed at each
// refresh; a complete mission offers its reward, and collecting it draws a new mission.

#include <cstdint>
#include <string>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/widgets.h"
#include "progress/mission_data.h"

namespace qv {

class MissionController : public Behaviour {
public:
    std::int32_t missionNumber = 0;  // slot 0, 1 or 2: its digit in "CurrentMissions"
    // The slot's mission as found by the last refresh; empty in the missing-data state.
    bool hasMission = false;
    MissionData missionData;
    Ref<Image> missionImage;
    Ref<Text> missionName;
    Ref<Text> missionDescription;
    std::int32_t missionProgress = 0;
    Ref<Slider> progressSlider;
    Ref<Text> sliderProgressText;
    Ref<GameObject> completeButton;
    Ref<Image> rewardImage;
    Ref<Text> rewardAmountText;
    std::string nullImage;  // sprite of a slot without a mission

    // Each time the slot is shown it refreshes from the store.
    void OnEnable() override;

    void UpdateMissionProgress();
    void CollectReward();
    void GenerateNewMission();
    void SetNewMission();

    // The catalogue index of the slot's digit in the mission text; -1 when there is no digit.
    static int MissionIndexAt(const std::string& missionText, int slot);

private:
    void ShowMissingData();

    std::string nullText = "Missing Data";
};

}  // namespace qv
