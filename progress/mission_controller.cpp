#include "progress/mission_controller.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "common/saved_keys.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/missions_list.h"
#include "progress/saturating.h"
#include "progress/ui_manager.h"
#include "services/localized_text.h"

namespace qv {

namespace {
// Stands in the mission text for a slot that has no mission (a text cut short by hand or by the
// store reset): such a slot shows the missing-data state until it draws one.
constexpr char kNoMission = '-';
constexpr float kBaselineDelay = 2.0f;
constexpr float kRefreshDelay = 2.1f;

// What to do, in the player's language, with the required amount filled in.
std::string Description(const World& world, const MissionData& mission) {
    std::string text = WordText(world, mission.descriptionWordId, mission.missionDescription);
    constexpr std::string_view kAmount = "{amount}";
    if (const size_t at = text.find(kAmount); at != std::string::npos)
        text.replace(at, kAmount.size(), std::to_string(mission.missionAmountReq));
    return text;
}
}  // namespace

// In "305", slot 1 gives 0 and slot 3, past the end, gives -1. A character that is not a digit
// also gives -1, which callers treat as no mission.
int MissionController::MissionIndexAt(const std::string& missionText, int slot) {
    if (slot < 0 || static_cast<size_t>(slot) >= missionText.size()) return -1;
    const char digit = missionText[static_cast<size_t>(slot)];
    return digit >= '0' && digit <= '9' ? digit - '0' : -1;
}

void MissionController::OnEnable() { UpdateMissionProgress(); }

void MissionController::UpdateMissionProgress() {
    const Store& store = world().store();
    const int index = MissionIndexAt(store.GetString(key::kCurrentMissions), missionNumber);
    const MissionsList* list = Required(*this, MissionsList::instance(world()), "MissionsList");
    hasMission = list && index >= 0 && static_cast<size_t>(index) < list->missions.size();
    if (!hasMission) {
        ShowMissingData();
        return;
    }
    missionData = list->missions[static_cast<size_t>(index)];
    // No service screen here: the panel opens the achievements only when the player asks.
    if (Image* image = missionImage.get()) image->sprite = missionData.missionImage;
    if (missionName) missionName->text = WordText(world(), missionData.nameWordId, missionData.missionName);
    if (missionDescription) missionDescription->text = Description(world(), missionData);
    missionProgress = SaturatingAdd(store.GetInt(missionData.statToTrack),
                                    -store.GetInt(key::MissionState(missionNumber)));
    if (Slider* slider = progressSlider.get()) {
        slider->maxValue = static_cast<float>(missionData.missionAmountReq);
        slider->SetValue(static_cast<float>(missionProgress));
    }
    // Past the requirement the mission is simply done: "5/5", never "6/5".
    if (sliderProgressText)
        sliderProgressText->text = std::to_string(std::min(missionProgress, missionData.missionAmountReq)) + "/" +
                                   std::to_string(missionData.missionAmountReq);
    if (Image* image = rewardImage.get()) image->sprite = missionData.missionRewardImage;
    if (rewardAmountText) rewardAmountText->text = missionData.missionRewardAmountString;
    if (completeButton) completeButton->SetActive(missionProgress >= missionData.missionAmountReq);
}

// missionData is left as it was, so other methods must test hasMission before using it.
void MissionController::ShowMissingData() {
    if (Image* image = missionImage.get()) image->sprite = nullImage;
    if (Image* image = rewardImage.get()) image->sprite = nullImage;
    if (missionName) missionName->text = nullText;
    if (missionDescription) missionDescription->text = nullText;
    if (rewardAmountText) rewardAmountText->text = nullText;
    if (Slider* slider = progressSlider.get()) slider->SetValue(0);
    if (sliderProgressText) sliderProgressText->text = nullText + "/" + nullText;
    if (completeButton) completeButton->SetActive(false);
}

void MissionController::CollectReward() {
    // Only a complete mission pays, however the button was reached.
    if (!hasMission || missionProgress < missionData.missionAmountReq) return;
    if (completeButton) completeButton->SetActive(false);
    missionProgress = 0;
    if (UIManager* wallet = Required(*this, UIManager::UIInstance(world()), "UIManager")) {
        wallet->intcCoins = SaturatingAdd(wallet->intcCoins, missionData.missionRewardAmount);
        wallet->UpdateUI();
    } else {
        world().log().Error("No wallet to pay the mission reward into", gameObject().name());
    }
    GenerateNewMission();
}

void MissionController::GenerateNewMission() {
    const MissionsList* list = Required(*this, MissionsList::instance(world()), "MissionsList");
    if (!list || list->missions.empty() || missionNumber < 0 || missionNumber >= key::kMissionSlots) return;
    const int drawn = world().random().IntInclusive(0, static_cast<int>(list->missions.size()) - 1);
    Store& store = world().store();
    std::string text = store.GetString(key::kCurrentMissions);
    const auto position = static_cast<size_t>(missionNumber);
    if (text.size() <= position) text.resize(position + 1, kNoMission);
    text.erase(position, 1);
    text.insert(position, std::to_string(drawn));
    store.SetString(key::kCurrentMissions, text);
    // The baseline goes with the mission: a scene left before the timed call below must not
    // leave a baseline of 0, which would make the new mission complete at once.
    store.SetInt(key::MissionState(missionNumber), 0);
    UpdateMissionProgress();
    SetNewMission();
    UpdateMissionProgress();
    missionProgress = 0;
    Invoke([this] { SetNewMission(); }, kBaselineDelay);
    Invoke([this] { UpdateMissionProgress(); }, kRefreshDelay);
}

// Takes the stat's present value as the baseline: at 130 the new mission starts from 0, and a
// later 150 counts as 20. Without a mission there is no stat to read, so the baseline is left
// alone.
void MissionController::SetNewMission() {
    if (!hasMission) return;
    Store& store = world().store();
    store.SetInt(key::MissionState(missionNumber), store.GetInt(missionData.statToTrack));
}

}  // namespace qv
