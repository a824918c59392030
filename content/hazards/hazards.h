#pragma once
// The run's hazards and rewards as content: the pickup and coin-group
// templates, the obstacle groups and the boss robot, running enemies and
// missile launchers, the power-up effects and HUD meters, the city names and
// the alert banner. The run-scene builder calls these.

#include <string>
#include <vector>

namespace qv {

class World;
class GameObject;

// The move that passes an obstacle: the one a player must make when it stands in their lane.
enum class PassMove { LaneChange, Jump, Slide };

struct ObstacleEntry {
    std::string templateName;
    PassMove move;
};

// Registers every hazard template (idempotent: a reload of the scene reuses them).
void AddHazardTemplates(World& world);
// Registers the templates and makes the run scene's hazard objects: the
// obstacle pacer, the pickup chance counter, the city markers and the alert
// banner. hud: the HUD canvas to put the banner and power-up meters under,
// or nullptr for a canvas of their own.
// Without cities the run stays in its first city (the pooled run: cities count the creating
// generator's chunks).
void AddHazardContent(World& world, GameObject* hud = nullptr, bool withCities = true);
// Puts the obstacle placer with its groups, coin groups and pickup row on a
// non-turning chunk template's root (call inside the chunk's build function).
void AddChunkHazardSlots(GameObject& chunk);
// Puts the power-up timers on the runner (beside its PlayerModel), the
// shield, hover and magnet effects as its children, and the three meters and
// buttons on the HUD.
void AddRunnerPowerUps(World& world, GameObject& runner, GameObject* hud = nullptr);

// Obstacle groups by index: 0 up to 1000 points, 1 above.
const std::vector<std::vector<ObstacleEntry>>& HazardObstacleGroups();
std::vector<std::string> HazardCoinGroups();
// The cities of a run, in order; the journey starts the list again after the last.
std::vector<std::string> HazardCityNames();

}  // namespace qv
