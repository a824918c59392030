#pragma once
// Private to the hazard content: running enemies and missile launchers.

namespace qv {

class World;

// Registers the running-enemy and missile-launcher templates.
void AddEnemyTemplates(World& world);

}  // namespace qv
