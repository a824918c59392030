#include "track/chunk_info.h"

#include "common/play_score.h"
#include "pickups/power_ups_handler.h"
#include "platform/random.h"
#include "platform/required.h"
#include "platform/world.h"
#include "track/chunk_obstacles.h"
#include "track/obstacle_handler.h"

namespace qv {

namespace {
// Share of chunks (once the score has begun) that show their pickup row.
constexpr float kPickupRowChance = 0.6f;
constexpr float kPickupMinScore = 5.0f;

bool ScoreAllowsPickups(const World& world) {
    const PlayScore* score = PlayScore::instance(world).get();
    return score && score->score >= kPickupMinScore;
}
}  // namespace

void ChunkInfo::OnCreate() { obstacles = gameObject().GetComponent<ChunkObstacles>(); }

void ChunkInfo::DrawPickupRow() {
    // Both conditions are evaluated so the random sequence does not depend on the score.
    const bool scoreAllows = ScoreAllowsPickups(world());
    spawnPickups = world().random().Value01() <= kPickupRowChance && scoreAllows;
}

void ChunkInfo::ShowPickupRow() {
    ChunkObstacles* placer = obstacles.get();
    if (!placer) return;
    if (spawnPickups)
        placer->SpawnPickUps();
    else
        placer->DontSpawnPickUps();
    const PowerUpsHandler* powerUps = Required(*this, PowerUpsHandler::instance(world()), "PowerUpsHandler (the power-up timers)");
    if (powerUps && powerUps->hoverActive) placer->SpawnHoverPickups();
}

GameObject* ChunkInfo::ExitFor(TurnSide side) const {
    if (chunkEnd) return chunkEnd.get();
    return (side == TurnSide::Left ? leftChunkEnd : rightChunkEnd).get();
}

void ChunkInfo::OnStart() {
    // The chunk's own sequence: what was drawn between its laying and now (a
    // second chunk laid in the same frame, an enemy starting up) varies with
    // the frame rate and must not change this chunk.
    if (pieceNumber >= 0)
        world().random().Seed(Random::StreamSeed(world().seed(), Random::kTrackPieceStartStreams + pieceNumber));
    DrawPickupRow();

    ChunkObstacles* placer = obstacles.get();
    if (placer && placer->currentObstacle) {
        world().Destroy(*placer->currentObstacle);
        placer->currentObstacle = nullptr;
    }
    if (turningChunk) {
        // A turning chunk gets no pickups: its row, made at creation, would
        // otherwise stand there unseen and still count when touched.
        if (placer) placer->DontSpawnPickUps();
        if (obstacleDelay != 0)
            if (ObstacleHandler* pacing = Required(*this, ObstacleHandler::instance(world()), "ObstacleHandler (the obstacle pacing)"))
                pacing->counter -= obstacleDelay;
        return;
    }

    // Without an obstacle pacing in the scene there is no count-down.
    if (ObstacleHandler* pacing = Required(*this, ObstacleHandler::instance(world()), "ObstacleHandler (the obstacle pacing)")) {
        if (pacing->counter < pacing->timeToNextObs) {
            pacing->counter += 1;
        } else if (placer) {
            placer->GenerateObstacles(pacing->spawnBoss);
            pacing->ResetCounter();
        }
    }
    ShowPickupRow();
}

}  // namespace qv
