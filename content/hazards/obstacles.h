#pragma once
// Private to the hazard content: the obstacle and boss templates.

namespace qv {

class World;

// Registers the barriers, the LazerBot and the boss robot.
void AddObstacleTemplates(World& world);

}  // namespace qv
