#pragma once
// The hazard half of the headless report: coins, lives and hits, obstacles
// and bosses placed, pickups and power-ups collected, enemies smashed, cities.

namespace qv {

class World;
class JsonFields;

// Adds coins, lives_left, hits, obstacles_placed, bosses_placed,
// pickups_collected, powerups {shield, hover, magnet}, enemies_smashed and
// cities_reached; zeros for whatever the scene lacks.
void AddHazardFields(World& world, JsonFields& fields);

}  // namespace qv
