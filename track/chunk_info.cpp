#include "track/chunk_info.h"

#include "platform/world.h"

// The obstacle placer, its pacing, the run score and the power-ups come with
// their own classes; until a class exists its step is skipped, exactly as when
// its instance is absent from the scene.
#if __has_include("track/chunk_obstacles.h")
#include "track/chunk_obstacles.h"
#define QV_HAS_CHUNK_OBSTACLES 1
#endif
#if __has_include("track/obstacle_handler.h")
#include "track/obstacle_handler.h"
#define QV_HAS_OBSTACLE_HANDLER 1
#endif
#if __has_include("runner/play_score.h")
#include "runner/play_score.h"
#define QV_HAS_PLAY_SCORE 1
#endif
#include "pickups/power_ups_handler.h"

namespace qv {

namespace {
// Share of chunks (once the score has begun) that show their pickup row.
constexpr float kPickupRowChance = 0.6f;
constexpr float kPickupMinScore = 5.0f;

bool ScoreAllowsPickups() {
#ifdef QV_HAS_PLAY_SCORE
    return PlayScore::instance && PlayScore::instance->score >= kPickupMinScore;
#else
    return false;
#endif
}
}  // namespace

void ChunkInfo::OnCreate() {
#ifdef QV_HAS_CHUNK_OBSTACLES
    obstacles = gameObject().GetComponent<ChunkObstacles>();
#endif
}

void ChunkInfo::OnStart() {
    // Both conditions are evaluated so the random sequence does not depend on the score.
    const bool scoreAllows = ScoreAllowsPickups();
    spawnPickups = world().random().Value01() <= kPickupRowChance && scoreAllows;

#ifdef QV_HAS_CHUNK_OBSTACLES
    ChunkObstacles* placer = obstacles.get();
    if (placer && placer->currentObstacle) {
        world().Destroy(*placer->currentObstacle);
        placer->currentObstacle = nullptr;
    }
    if (turningChunk) return;

#ifdef QV_HAS_OBSTACLE_HANDLER
    if (ObstacleHandler* pacing = ObstacleHandler::instance.get()) {
        if (pacing->counter < pacing->timeToNextObs) {
            pacing->counter += 1;
        } else if (placer) {
            placer->GenerateObstacles(pacing->spawnBoss);
            pacing->ResetCounter();
        }
    }
#endif
    if (!placer) return;
    if (spawnPickups)
        placer->SpawnPickUps();
    else
        placer->DontSpawnPickUps();
    if (PowerUpsHandler::instance && PowerUpsHandler::instance->hoverActive) placer->SpawnHoverPickups();
#endif
}

}  // namespace qv
