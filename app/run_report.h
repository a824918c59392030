#pragma once
// The run's fields of the headless report.

namespace qv {

class World;
class JsonFields;

// Adds score, chunks_laid, chunks_removed, max_chunks_in_play, turns, world_shifts, level,
// stat_distance_run and result for the world's current run scene. Fields of
// objects the scene lacks read 0; result is "lost" once the runner has no
// lives left, "off_road" when it stands on no chunk, else "running".
// Then adds the progress fields (below).
void AddRunFields(World& world, JsonFields& fields);
// bytes and revives as saved, and top_scores: the local table after the run, highest first,
// as [{"rank": 1, "name": "Player", "score": 800}, ...]; sign_in_requests: game-service
// sign-ins asked for in this run.
void AddProgressFields(World& world, JsonFields& fields);

}  // namespace qv
