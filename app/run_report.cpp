/*
 * Turns the state of a run scene into report fields: what the runner and the track generator
 * counted, and how the run stands. AddRunFields ends by calling AddProgressFields, which reads the
 * saved values, the high-score table and the game service. That second half needs no runner or
 * track, so it can also be called without the first.
 */
#include "app/run_report.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/json_fields.h"
#include "common/play_score.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "services/scripted_game_service.h"
#include "runner/player_movement.h"
#include "track/chunk_spawn_test.h"
#include "track/chunk_spawner.h"

namespace qv {

namespace {

// Whether the runner stands over one of the chunks in play (road square of a chunk, local x and z).
bool OnRoad(const ChunkSpawnTest& track, const GameObject& runner) {
    // A chunk's origin is the middle of its near edge: x runs to both sides, z only forward. With
    // the slack, local x 5.4 and z 10.3 still count as on the road, while x 5.6 does not. Height
    // is not looked at.
    constexpr float kHalfWidth = 5.0f, kLength = 10.0f, kSlack = 0.5f;
    const Vec3 position = runner.transform().position();
    for (const Ref<GameObject>& chunk : track.activeChunkQueue) {
        if (!chunk) continue;
        const Vec3 local = chunk->transform().InverseTransformPoint(position);
        if (std::abs(local.x) <= kHalfWidth + kSlack && local.z >= -kSlack && local.z <= kLength + kSlack)
            return true;
    }
    // An empty queue also ends here, so a track with no chunks in play reads as off the road.
    return false;
}

// The order matters: a lost run stays "lost" even off the road. Zero lives alone is not enough,
// the runner must also be knocked down. The road test needs a ChunkSpawnTest, so a scene with the
// pooled generator never gives "off_road".
const char* Result(const ChunkSpawnTest* track, const PlayerMovement* runner) {
    if (runner && runner->livesRemaining() <= 0 && runner->isKnockedDown()) return "lost";
    if (track && runner && !OnRoad(*track, runner->gameObject())) return "off_road";
    return "running";
}

}  // namespace

void AddRunFields(World& world, JsonFields& fields) {
    const ChunkSpawnTest* track = ChunkSpawnTest::instance(world).get();
    const PlayScore* score = PlayScore::instance(world).get();
    const PlayerMovement* runner = PlayerMovement::instance(world).get();

    fields.Add("score", score ? static_cast<double>(score->score) : 0.0);
    // A scene runs one of the two generators; the pooled one counts deactivations as removals.
    const ChunkSpawner* pooled = track ? nullptr : ChunkSpawner::instance(world).get();
    fields.Add("chunks_laid", track ? track->chunksLaid : pooled ? pooled->chunksLaid : 0);
    fields.Add("chunks_removed", track ? track->chunksRemoved : pooled ? pooled->chunksDeleted : 0);
    // Read from ChunkSpawnTest only, as level is; a pooled scene gives 0 for both.
    fields.Add("max_chunks_in_play", track ? track->maxChunksInPlay : 0);
    fields.Add("turns", track ? track->turnsSeen : pooled ? pooled->turnsTaken : 0);
    fields.Add("world_shifts", pooled ? pooled->worldShifts : 0);
    fields.Add("level", track ? track->level : 0);
    fields.Add("stat_distance_run", static_cast<int>(world.store().GetInt(key::kStatDistanceRun)));
    fields.Add("result", Result(track, runner));
    AddProgressFields(world, fields);
}

void AddProgressFields(World& world, JsonFields& fields) {
    // The wallet writes through at every change, so the store holds what the player has.
    const Store& store = world.store();
    // The saved balance, unlike the coins field of AddHazardFields, which is the scene's own
    // counter.
    fields.Add("bytes", static_cast<int>(store.GetInt(key::kCoins)));
    fields.Add("revives", static_cast<int>(store.GetInt(key::kRevives)));
    nlohmann::json table = nlohmann::json::array();
    // Ranks are positions: entries are numbered from 1 in the order GetHighScore returns them,
    // with no sorting here. An empty table prints as [].
    int rank = 1;
    for (const Scores& entry : HighScoreManager::_instance(world).GetHighScore())
        table.push_back({{"rank", rank++}, {"name", entry.name}, {"score", entry.score}, {"assisted", entry.assisted}});
    fields.AddRaw("top_scores", table.dump());
    // The cast gives null for another kind of service as well as for none, and both report 0.
    const auto* gameService = dynamic_cast<const ScriptedGameService*>(GameService::instance(world).get());
    fields.Add("sign_in_requests", gameService ? gameService->signInRequests : 0);
}

}  // namespace qv
