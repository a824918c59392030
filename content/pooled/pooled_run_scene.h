#pragma once
// "PooledRun": the run on the pooled chunk spawner instead of the creating
// track generator. Its straight and turning chunks come from an object pool,
// the world shifts back towards the origin as the runner goes, and the
// runner's turns are wired to the spawner.

namespace qv {

class World;

// Template names of the pool's chunks.
inline constexpr const char* kPooledStraightTemplate = "PooledStraight";
inline constexpr const char* kPooledTurnTemplate = "PooledTurn";

// Registers the pooled chunk templates (once per world).
void RegisterPooledChunkTemplates(World& world);
void BuildPooledRunScene(World& world);

}  // namespace qv
