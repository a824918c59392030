#pragma once
// The missions panel: three slots and the catalogue (4 to 10 missions, one decimal digit each in
// "CurrentMissions"). Writes the first-run mission text "123" and the three baselines.

#include <vector>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "progress/mission_data.h"

namespace qv {

class MissionController;

class MissionsList : public Behaviour {
public:
    static const Ref<MissionsList>& instance(const World& world) { return InstancesOf(world).Get<MissionsList>(); }
    static constexpr size_t kMinMissions = 4;
    static constexpr size_t kMaxMissions = 10;

    std::vector<Ref<MissionController>> missionHolders;
    std::vector<MissionData> missions;

    // Creation: registers the instance; writes the first-run values that are absent.
    void OnCreate() override;

    // Draws a new mission for every slot, in slot order.
    void ResetAllMissions();
    // The panel's achievements button: opens the game service's screen when the player asks.
    void OnAchievementsButtonClicked();
};

}  // namespace qv
