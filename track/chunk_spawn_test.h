#pragma once
// The track generator: lays chunks ahead of the runner from the current
// level's templates, destroys the oldest once the runner has left it behind,
// decides when a turning chunk comes, and continues the chain after a turn.

#include <deque>
#include <vector>

#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "track/chunk_pools.h"
#include "track/track_turns.h"

namespace qv {

class ChunkInfo;

class ChunkSpawnTest : public TrackTurns {
public:
    static const Ref<ChunkSpawnTest>& instance(const World& world) { return InstancesOf(world).Get<ChunkSpawnTest>(); }

    // The runner (tagged "Player"), found at start-up.
    Ref<GameObject> playerTransform;
    // The camera rig: parent of the object tagged "MainCamera"; found at start-up.
    Ref<GameObject> cameraTransform;
    // End marker at which the next chunk goes; empty while waiting at a turn.
    Ref<GameObject> nextChunkSpawn;
    // Chunks in play, oldest first.
    std::deque<Ref<GameObject>> activeChunkQueue;
    // Chunks the per-frame rule keeps in play.
    int maxChunks = 15;
    // Lane origin of the current straight (world units); the exit taken at every turn.
    Vec3 zeroPoint;
    // Index into levelSets of the template set for new chunks.
    int level = 0;
    // One template set per level, in level order.
    std::vector<ChunkPools> levelSets;
    // Straight chunks the chooser lets pass before the next turning chunk.
    int toNextTurn = 0;
    // Straight chunks chosen since the last turning chunk.
    int sinceLastTurn = 0;

    // Tallies for the run report (not read by the game).
    int chunksLaid = 0;
    int chunksRemoved = 0;
    int maxChunksInPlay = 0;
    // Turns the runner took (TakeTurn): each one moves zeroPoint to the chosen exit.
    int turnsSeen = 0;

    // Creation: registers the class-wide instance, also as the scene's TrackTurns.
    void OnCreate() override;
    // Start-up: resets the obstacle pacing, puts the runner's lane centre at zeroPoint and
    // lays the first ten straight chunks.
    void OnStart() override;
    // Per frame: lays at most one chunk and removes at most one chunk. A chunk is laid switched
    // off and comes to life later, so that building it, switching it on (its pickups) and its
    // start-up (its buildings and obstacle) fall in frames of their own.
    void OnFrame() override;

    // True for a straight chunk, false for a turning chunk; counts toward the next turn.
    bool ChooseNextChunk();
    // A turning chunk chosen pushes the next obstacle three chunks further.
    static constexpr int kObstacleDelayAtTurn = 3;
    // Lays one chunk of the current level at nextChunkSpawn (straight or turning), whole:
    // its creation handlers have run when this returns (after those of the chunks laid
    // before it that still waited).
    void SpawnChunk(bool straight);
    // The chain continues from chunkInfo's chunkEnd, just chosen by a turn, with one straight
    // chunk, whatever the count.
    void Turned(ChunkInfo& chunkInfo);
    // TrackTurns: an exit chosen by this turn continues the chain (Turned); a preset one
    // already does. zeroPoint moves to the exit, the lane centre the runner gets back.
    std::optional<TurnTaken> TakeTurn(ChunkInfo& chunk, TurnSide side) override;

    // Distance beyond which the oldest chunk is removed (world units).
    static constexpr float kRemoveDistance = 50.0f;
    // Straight chunks laid at start-up.
    static constexpr int kStartChunks = 10;
    // A chunk laid by the per-frame rule waits switched off (unseen) only while the runner is at
    // least this far from its start (world units): nearer, the player would see the road end
    // short of it, and at the fastest run it is still well over a second away.
    static constexpr float kSwitchOnDistance = 50.0f;

private:
    // Builds one chunk switched off at nextChunkSpawn and queues it; null when none can be laid.
    GameObject* BuildChunk(bool straight);
    // Runs the chunk's creation handlers from its own sequence, whenever it is switched on.
    void SwitchOn(GameObject& chunk);

    // Whether the chunk waiting longest must come to life this frame whatever else it carries.
    bool MustSwitchOnNow(const Ref<GameObject>& waiting) const;
    void SwitchOnOldestWaiting();

    // Laid by the per-frame rule and still switched off, oldest first.
    std::vector<Ref<GameObject>> waitingToSwitchOn_;
    // A chunk came to life in the last frame: its start-up runs at the start of this one.
    bool switchedOnLastFrame_ = false;
};

}  // namespace qv
