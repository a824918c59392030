#include "track/chunk_spawn_test.h"

#include "common/runner_view.h"
#include "common/saved_keys.h"
#include "common/tags.h"
#include "platform/required.h"
#include "platform/store.h"
#include "platform/world.h"
#include "track/chunk_info.h"
#include "track/city_markers.h"
#include "track/obstacle_handler.h"

namespace qv {

namespace {
constexpr int kFirstTurnMin = 10, kFirstTurnMax = 14;
constexpr int kNextTurnMin = 25, kNextTurnMax = 39;
// A turning chunk pushes the next obstacle three chunks further.
constexpr int kObstacleDelayAtTurn = 3;
}  // namespace

void ChunkSpawnTest::OnCreate() {
    InstancesOf(world()).Set<ChunkSpawnTest>(this);
    InstancesOf(world()).Set<TrackTurns>(this);
}

void ChunkSpawnTest::OnStart() {
    if (ObstacleHandler* found = Required(*this, ObstacleHandler::instance(world()), "ObstacleHandler (the obstacle pacing)")) found->ResetSelf();
    toNextTurn = world().random().IntInclusive(kFirstTurnMin, kFirstTurnMax);

    GameObject* camera = world().FindWithTag(tag::kMainCamera);
    cameraTransform = camera ? camera->parent() : nullptr;
    playerTransform = world().FindWithTag(tag::kPlayer);

    nextChunkSpawn = &gameObject();
    zeroPoint = transform().position();
    if (RunnerView* runner = Required(*this, RunnerView::instance(world()), "PlayerMovement (the runner)")) runner->SetLaneCenter(zeroPoint);

    activeChunkQueue.clear();
    for (int i = 0; i < kStartChunks; ++i) SpawnChunk(true);
}

void ChunkSpawnTest::OnFrame() {
    // The chunk built switched off last frame comes to life before anything else is laid.
    if (GameObject* waiting = switchedOff_.get()) SwitchOn(*waiting);
    switchedOff_.reset();
    GameObject* laid = nullptr;
    if (nextChunkSpawn && static_cast<int>(activeChunkQueue.size()) < maxChunks) laid = BuildChunk(ChooseNextChunk());

    // Nothing else destroys chunks, but a handle that reads empty must not block the queue.
    while (!activeChunkQueue.empty() && !activeChunkQueue.front()) activeChunkQueue.pop_front();
    const bool removing = !activeChunkQueue.empty() && playerTransform &&
                          Distance(activeChunkQueue.front()->transform().position(),
                                   playerTransform->transform().position()) > kRemoveDistance;
    if (laid) {
        // Waiting a frame delays the chunk's start-up by one. Chunks must start up in the order
        // they are chosen in (a turning chunk chosen moves the obstacle count-down), so a chunk
        // waits only when no other can be laid before it starts: the queue is full and keeps
        // its oldest this frame.
        const bool queueStaysFull = static_cast<int>(activeChunkQueue.size()) >= maxChunks && !removing;
        const bool farAhead = playerTransform && Distance(laid->transform().position(),
                                                          playerTransform->transform().position()) >=
                                                     kLayInTwoFramesDistance;
        if (queueStaysFull && farAhead)
            switchedOff_ = laid;
        else
            SwitchOn(*laid);
    }
    if (!removing) return;

    GameObject& oldest = *activeChunkQueue.front();
    activeChunkQueue.pop_front();
    world().Destroy(oldest);
    ++chunksRemoved;
    if (CityMarkers* found = Required(*this, CityMarkers::instance(world()), "CityMarkers")) found->distanceToNextCity -= 1.0f;
    world().store().AddToInt(key::kStatDistanceRun, 1);
}

bool ChunkSpawnTest::ChooseNextChunk() {
    if (sinceLastTurn < toNextTurn) {
        sinceLastTurn += 1;
        return true;
    }
    sinceLastTurn = 0;
    // The distance to the next turn is drawn with the turning chunk, from its sequence.
    if (ObstacleHandler* found = Required(*this, ObstacleHandler::instance(world()), "ObstacleHandler (the obstacle pacing)")) found->counter -= kObstacleDelayAtTurn;
    return false;
}

void ChunkSpawnTest::SpawnChunk(bool straight) {
    if (GameObject* chunk = BuildChunk(straight)) SwitchOn(*chunk);
}

GameObject* ChunkSpawnTest::BuildChunk(bool straight) {
    if (levelSets.empty() || !nextChunkSpawn) return nullptr;
    // The city progression wraps the level; a level set outside the list must not crash the run.
    const int setCount = static_cast<int>(levelSets.size());
    const ChunkPools& pools = levelSets[static_cast<size_t>(((level % setCount) + setCount) % setCount)];
    const std::vector<std::string>& templates = straight ? pools.straightChunks : pools.turnChunks;
    if (templates.empty()) return nullptr;
    // Each chunk draws from a sequence of its own, so what one chunk draws
    // (an obstacle with an enemy on it, say, chosen by a score the frame rate
    // reaches a moment sooner or later) cannot shift every chunk after it.
    world().random().Seed(Random::StreamSeed(world().seed(), Random::kTrackPieceStreams + chunksLaid));
    if (!straight) toNextTurn = world().random().IntInclusive(kNextTurnMin, kNextTurnMax);
    const int pick = world().random().IntInclusive(0, static_cast<int>(templates.size()) - 1);

    const Transform& at = nextChunkSpawn->transform();
    GameObject& chunk = world().CreateSwitchedOff(templates[static_cast<size_t>(pick)], at.position(), at.rotation());

    ChunkInfo* info = chunk.GetComponent<ChunkInfo>();
    if (info) info->pieceNumber = chunksLaid;
    nextChunkSpawn = info ? info->chunkEnd : Ref<GameObject>();
    activeChunkQueue.push_back(&chunk);

    ++chunksLaid;
    if (static_cast<int>(activeChunkQueue.size()) > maxChunksInPlay)
        maxChunksInPlay = static_cast<int>(activeChunkQueue.size());
    return &chunk;
}

void ChunkSpawnTest::SwitchOn(GameObject& chunk) {
    // Laid whole or a frame later, a chunk's creation handlers draw the same.
    if (const ChunkInfo* info = chunk.GetComponent<ChunkInfo>(); info && info->pieceNumber >= 0)
        world().random().Seed(
            Random::StreamSeed(world().seed(), Random::kTrackPieceSwitchOnStreams + info->pieceNumber));
    chunk.SetActive(true);
}

void ChunkSpawnTest::Turned(ChunkInfo& chunkInfo) {
    nextChunkSpawn = chunkInfo.chunkEnd;
    SpawnChunk(true);
}

std::optional<TurnTaken> ChunkSpawnTest::TakeTurn(ChunkInfo& chunk, TurnSide side) {
    GameObject* exit = chunk.ExitFor(side);
    if (!exit) return std::nullopt;
    if (!chunk.chunkEnd) {
        chunk.chunkEnd = exit;
        Turned(chunk);
    }
    zeroPoint = exit->transform().position();
    ++turnsSeen;
    return TurnTaken{zeroPoint};
}

}  // namespace qv
