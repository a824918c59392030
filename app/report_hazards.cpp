/*
 * Looks up the scene's objects through their per-world instances and copies their counters into
 * one stretch of the headless report.
 */
#include "app/report_hazards.h"

#include <string>

#include "app/json_fields.h"
#include "common/play_score.h"
#include "common/saved_keys.h"
#include "content/hazards/tally.h"
#include "pickups/pickup_handler.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "track/city_markers.h"
#include "track/obstacle_handler.h"

namespace qv {

void AddHazardFields(World& world, JsonFields& fields) {
    // An instance is null when the scene has no such object, so each field below tests its pointer
    // before reading it.
    const PlayScore* score = PlayScore::instance(world).get();
    const PlayerMovement* runner = PlayerMovement::instance(world).get();
    const HazardTally* tally = HazardTally::instance(world).get();
    const ObstacleHandler* pacing = ObstacleHandler::instance(world).get();
    const PickupHandler* pickups = PickupHandler::instance(world).get();
    const CityMarkers* cities = CityMarkers::instance(world).get();

    fields.Add("coins", score ? score->coinsCollected : 0);
    // With no runner in the scene the saved count is given instead, so this field can be above
    // zero where the counters around it fall back to 0.
    fields.Add("lives_left", runner ? runner->livesRemaining() : static_cast<int>(world.store().GetInt(key::kLives)));
    fields.Add("hits", tally ? tally->hits : 0);
    fields.Add("obstacles_placed", pacing ? pacing->obstaclesPlaced : 0);
    fields.Add("bosses_placed", pacing ? pacing->bossesPlaced : 0);
    fields.Add("pickups_collected", pickups ? pickups->pickupsCollected : 0);
    // The three counts form a nested object, so they are collected in their own JsonFields and
    // added as finished JSON text.
    JsonFields powerUps;
    powerUps.Add("shield", pickups ? pickups->shieldsCollected : 0);
    powerUps.Add("hover", pickups ? pickups->hoversCollected : 0);
    powerUps.Add("magnet", pickups ? pickups->magnetsCollected : 0);
    fields.AddRaw("powerups", powerUps.ToJson());
    fields.Add("enemies_smashed", tally ? tally->enemiesSmashed : 0);
    fields.Add("cities_reached", cities ? cities->citiesReached : 0);
}

}  // namespace qv
