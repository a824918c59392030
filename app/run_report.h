#pragma once
// The run's fields of the headless report.

namespace qv {

class World;
class JsonFields;

// Adds score, chunks_laid, chunks_removed, max_chunks_in_play, turns, world_shifts, level,
// stat_distance_run and result for the world's current run scene. Fields of
// objects the scene lacks read 0; result is "lost" once the runner has no
// lives left, "off_road" when it stands on no chunk, else "running".
void AddRunFields(World& world, JsonFields& fields);

}  // namespace qv
