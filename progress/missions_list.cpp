/*
 * Holds the scene's mission catalogue, gives the store its first mission digits and baselines, and
 * passes resets on to the slots.
 */
#include "progress/missions_list.h"

#include "common/saved_keys.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/mission_controller.h"
#include "services/game_service.h"

namespace qv {

void MissionsList::OnCreate() {
    InstancesOf(world()).Set<MissionsList>(this);
    // A wrong size is only logged. Each slot stores its mission as a single digit, a catalogue
    // index from 0, so ten is the most it can name.
    if (missions.size() < kMinMissions || missions.size() > kMaxMissions)
        world().log().Error("The mission catalogue needs 4 to 10 missions, it has " + std::to_string(missions.size()),
                            gameObject().name());
    Store& store = world().store();
    // Slot 0 starts with missions[1], slot 1 with missions[2] and slot 2 with missions[3], which
    // takes at least four missions.
    if (!store.HasKey(key::kCurrentMissions)) store.SetString(key::kCurrentMissions, "123");
    for (int slot = 0; slot < key::kMissionSlots; ++slot)
        if (!store.HasKey(key::MissionState(slot))) store.SetInt(key::MissionState(slot), 0);
}

void MissionsList::ResetAllMissions() {
    for (const Ref<MissionController>& slot : missionHolders)
        if (MissionController* controller = slot.get()) controller->GenerateNewMission();
}

void MissionsList::OnAchievementsButtonClicked() {
    if (GameService* service = Required(*this, GameService::instance(world()), "GameService (the achievements)"))
        service->ShowAchievements();
}

}  // namespace qv
