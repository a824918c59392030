#pragma once
// The pooled track generator: draws straight and turning chunks by tag from
// the object pool, lays them end to end with its own heading bookkeeping,
// deactivates old ones, and keeps the world near the origin by shifting the
// chunks, the camera rig and the runner back by 100 units whenever the runner
// is more than 100 units from the start of the current straight.
//
// A scene uses this or ChunkSpawnTest, not both. The runner's turns reach it
// as the scene's TrackTurns (the runner knows nothing of this class).

#include <deque>
#include <string>

#include "platform/instances.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ref.h"
#include "track/track_turns.h"

namespace qv {

class ObjectPooler;

class ChunkSpawner : public TrackTurns {
public:
    static const Ref<ChunkSpawner>& instance(const World& world) { return InstancesOf(world).Get<ChunkSpawner>(); }

    // The runner (tagged "Player"), found at start-up.
    Ref<GameObject> playerTransform;
    // The camera rig: parent of the object tagged "MainCamera"; found at start-up.
    Ref<GameObject> cameraTransform;
    // How far the laid chain reaches along the current straight (world units).
    float spawnZ = -15;
    // Length of one chunk (world units).
    float chunkLength = 9;
    // Chunks laid at start-up and kept ahead.
    int maxChunks = 15;
    // Extra distance in the laying rule (world units).
    float safeZone = 50;
    // Start of the current straight.
    Vec3 zeroPoint;
    // The runner's distance from zeroPoint, updated every frame.
    float distFromZeroPoint = 0;
    // Heading of new chunks in degrees about the vertical axis.
    int chunkOrientation = 0;
    // Chunks laid, oldest first.
    std::deque<Ref<GameObject>> activeChunkQueue;
    // ObjectPooler::instance(world()), taken at start-up.
    Ref<ObjectPooler> objectPooler;
    // Whether old chunks may be deactivated.
    bool safeToDelete = true;
    // Seconds since the last turn, counted up to kTurnGrace.
    float safeToDeleteTimer = 10;

    // Tallies for the run report (not read by the game).
    int chunksLaid = 0;
    int chunksDeleted = 0;
    int turnsTaken = 0;
    int worldShifts = 0;

    // Start-up: registers the instance, also as the scene's TrackTurns; puts the runner's
    // lane centre here and lays maxChunks chunks, the first three straight.
    void OnStart() override;
    // Per frame: lays at most one chunk, deactivates at most one, shifts the world when due.
    void OnFrame() override;

    // Lays one chunk at the end of the newest; safe forces a straight chunk, as do the
    // first chunks after a turn.
    void SpawnChunk(bool safe);
    // The oldest chunk leaves the queue and is deactivated (it stays in its pool),
    // unless the pool has handed it out again and it lies further up the queue.
    void DeleteChunk();
    // Moves the queued chunks, the camera rig and the runner back by 100 units
    // against the runner's forward direction.
    void FloatPointFix();
    // Continues the chain from the exit marker of a turning chunk the runner
    // just turned on, to the left when turnedLeft; then moves the world so
    // that the new straight starts at the origin (as zeroPoint).
    void Turned(GameObject& newChunkEnd, bool turnedLeft);
    // TrackTurns: the exit becomes the chunk's chunkEnd until the pool hands the chunk out
    // again; the chain goes on from it (Turned), and the runner gets zeroPoint back, the
    // exit's place once the world has moved.
    std::optional<TurnTaken> TakeTurn(ChunkInfo& chunk, TurnSide side) override;

    // Pool tags the spawner draws from.
    static inline const std::string kStraightTag = "StraightChunk";
    static inline const std::string kTurnTag = "TurnChunk";
    // Rules of the spawner, named once.
    static constexpr int kSafeStartChunks = 3;      // straight chunks at the start of a run and of a straight
    static constexpr float kTurnChance = 0.1f;      // share of later chunks that turn
    static constexpr int kDeleteAbove = 10;         // chunks kept beyond maxChunks before deleting
    static constexpr float kTurnGrace = 2;          // seconds after a turn with no deletion
    static constexpr float kShiftDistance = 100;    // runner's distance from zeroPoint that shifts the world
    static constexpr int kTurnDegrees = 90;

private:
    // Moves the queued chunks, the camera rig and the runner by a world offset.
    void ShiftWorld(const Vec3& offset);

    // Chunks still to be laid straight on the straight begun by the last turn.
    int straightsAfterTurn_ = 0;
};

}  // namespace qv
