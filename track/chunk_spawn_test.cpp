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
    // Room for every chunk the rule may build before the first of them comes to life.
    waitingToSwitchOn_.reserve(static_cast<size_t>(maxChunks));
    for (int i = 0; i < kStartChunks; ++i) SpawnChunk(true);
}

void ChunkSpawnTest::OnFrame() {
    // A chunk switched on last frame started up (its buildings, its obstacle) at this frame's
    // start: that was this frame's step of chunk life.
    bool stepTaken = switchedOnLastFrame_;
    switchedOnLastFrame_ = false;
    if (nextChunkSpawn && static_cast<int>(activeChunkQueue.size()) < maxChunks) {
        const bool straight = ChooseNextChunk();
        if (GameObject* laid = BuildChunk(straight)) {
            // Chunks chosen before it may start up after this choice: the turn moves the
            // count-down when it starts up itself, after theirs, as if chosen then.
            if (ChunkInfo* info = laid->GetComponent<ChunkInfo>(); info && !straight)
                info->obstacleDelay = kObstacleDelayAtTurn;
            waitingToSwitchOn_.emplace_back(*laid);
            stepTaken = true;
        }
    }
    // Waiting chunks come to life in the order they were chosen in (a turning chunk chosen moves
    // the obstacle count-down), one in a frame that took no other step, and at once when the
    // runner is near the first that waits.
    while (!waitingToSwitchOn_.empty() && (!stepTaken || MustSwitchOnNow(waitingToSwitchOn_.front()))) {
        SwitchOnOldestWaiting();
        stepTaken = true;
    }

    // Nothing else destroys chunks, but a handle that reads empty must not block the queue.
    while (!activeChunkQueue.empty() && !activeChunkQueue.front()) activeChunkQueue.pop_front();
    const bool removing = !activeChunkQueue.empty() && playerTransform &&
                          Distance(activeChunkQueue.front()->transform().position(),
                                   playerTransform->transform().position()) > kRemoveDistance;
    if (!removing) return;

    GameObject& oldest = *activeChunkQueue.front();
    activeChunkQueue.pop_front();
    world().Destroy(oldest);
    ++chunksRemoved;
    if (CityMarkers* found = Required(*this, CityMarkers::instance(world()), "CityMarkers")) found->distanceToNextCity -= 1.0f;
    world().store().AddToInt(key::kStatDistanceRun, 1);
}

bool ChunkSpawnTest::MustSwitchOnNow(const Ref<GameObject>& waiting) const {
    const GameObject* chunk = waiting.get();
    return !chunk || !playerTransform ||
           Distance(chunk->transform().position(), playerTransform->transform().position()) < kSwitchOnDistance;
}

void ChunkSpawnTest::SwitchOnOldestWaiting() {
    const Ref<GameObject> oldest = waitingToSwitchOn_.front();
    waitingToSwitchOn_.erase(waitingToSwitchOn_.begin());
    if (GameObject* chunk = oldest.get()) {
        SwitchOn(*chunk);
        switchedOnLastFrame_ = true;
    }
}

bool ChunkSpawnTest::ChooseNextChunk() {
    if (sinceLastTurn < toNextTurn) {
        sinceLastTurn += 1;
        return true;
    }
    sinceLastTurn = 0;
    // The distance to the next turn is drawn with the turning chunk, from its sequence; the
    // obstacle count-down moves when the turning chunk starts up (ChunkInfo::obstacleDelay).
    return false;
}

void ChunkSpawnTest::SpawnChunk(bool straight) {
    // Laid whole, it must not start up before the chunks chosen ahead of it.
    while (!waitingToSwitchOn_.empty()) SwitchOnOldestWaiting();
    if (GameObject* chunk = BuildChunk(straight)) {
        SwitchOn(*chunk);
        switchedOnLastFrame_ = true;
    }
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
