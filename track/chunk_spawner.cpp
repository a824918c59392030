#include "track/chunk_spawner.h"

#include <algorithm>

#include "common/runner_view.h"
#include "platform/required.h"
#include "platform/world.h"
#include "track/chunk_info.h"
#include "track/object_pooler.h"

namespace qv {

namespace {

// Moves an object by a world offset as a jump: its colliders do not sweep the way between.
void Shift(GameObject& object, const Vec3& offset) {
    object.transform().SetPosition(object.transform().position() + offset);
    for (Collider* collider : object.GetComponentsInChildren<Collider>(true)) collider->Teleported();
}

}  // namespace

void ChunkSpawner::OnStart() {
    InstancesOf(world()).Set<ChunkSpawner>(this);
    InstancesOf(world()).Set<TrackTurns>(this);
    objectPooler = ObjectPooler::instance(world());
    activeChunkQueue.clear();

    if (RunnerView* runner = Required(*this, RunnerView::instance(world()), "PlayerMovement (the runner)")) runner->SetLaneCenter(transform().position());
    GameObject* camera = world().FindWithTag("MainCamera");
    cameraTransform = camera ? camera->parent() : nullptr;
    playerTransform = world().FindWithTag("Player");

    spawnZ = -15;
    zeroPoint = transform().localPosition();
    for (int i = 0; i < maxChunks; ++i) SpawnChunk(i < kSafeStartChunks);
}

void ChunkSpawner::OnFrame() {
    if (!playerTransform) return;
    const float distance = Distance(zeroPoint, playerTransform->transform().position());
    distFromZeroPoint = distance;
    if (distance - safeZone > spawnZ - chunkLength * static_cast<float>(maxChunks)) SpawnChunk(false);

    safeToDelete = safeToDeleteTimer >= kTurnGrace;
    if (safeToDeleteTimer < kTurnGrace) safeToDeleteTimer += world().time().deltaTime();
    if (static_cast<int>(activeChunkQueue.size()) > maxChunks + kDeleteAbove && safeToDelete) DeleteChunk();

    if (Distance(zeroPoint, playerTransform->transform().position()) > kShiftDistance) {
        world().log().Line("fix", gameObject().name());
        FloatPointFix();
    }
}

void ChunkSpawner::SpawnChunk(bool safe) {
    Vec3 position = Vec3::Zero();
    if (!activeChunkQueue.empty()) {
        const GameObject* newest = activeChunkQueue.back().get();
        const ChunkInfo* info = newest ? newest->GetComponent<ChunkInfo>() : nullptr;
        const GameObject* end = info ? info->chunkEnd.get() : nullptr;
        if (!end) {
            world().log().Line("last active chunk has no EndPoint", gameObject().name());
            return;
        }
        position = end->transform().position();
        // Only a marker turned relative to its chunk turns the chain; its name says which way.
        if (end->transform().localRotation().y != 0) {
            if (end->name().find("_LEFT") != std::string::npos)
                chunkOrientation -= kTurnDegrees;
            else if (end->name().find("_RIGHT") != std::string::npos)
                chunkOrientation += kTurnDegrees;
        }
    }
    const Quat rotation = Quat::Euler(0, static_cast<float>(chunkOrientation), 0);
    // Straight on after a turn, too: the runner's turn zones arm again only 0.6 s after a
    // turn, and a junction right behind the one just taken would be a wall it cannot avoid.
    const bool straight = safe || straightsAfterTurn_ > 0;
    const bool turn = !straight && world().random().Value01() <= kTurnChance;

    // Without a pooler or a pool the chain cannot go on; SpawnFromPool says which tag is missing.
    ObjectPooler* pooler = objectPooler.get();
    if (!pooler) {
        world().log().Warning("ChunkSpawner has no ObjectPooler", gameObject().name());
        return;
    }
    GameObject* chunk = pooler->SpawnFromPool(turn ? kTurnTag : kStraightTag, position, rotation, &gameObject());
    if (!chunk) return;
    if (straightsAfterTurn_ > 0) --straightsAfterTurn_;
    spawnZ += chunkLength;
    activeChunkQueue.emplace_back(*chunk);
    ++chunksLaid;
}

void ChunkSpawner::DeleteChunk() {
    if (activeChunkQueue.empty()) return;
    Ref<GameObject> oldest = activeChunkQueue.front();
    activeChunkQueue.pop_front();
    ++chunksDeleted;
    // The pool may have handed this chunk out again further up the road; that use goes on.
    for (const Ref<GameObject>& later : activeChunkQueue)
        if (later == oldest) return;
    if (oldest) oldest->SetActive(false);
}

void ChunkSpawner::FloatPointFix() {
    if (!playerTransform) return;
    ShiftWorld(playerTransform->transform().forward() * -kShiftDistance);
    spawnZ -= kShiftDistance;
    ++worldShifts;
}

void ChunkSpawner::ShiftWorld(const Vec3& offset) {
    // A chunk the pool handed out again stands in the queue twice; it moves once, at its latest entry.
    for (size_t i = 0; i < activeChunkQueue.size(); ++i) {
        const Ref<GameObject>& chunk = activeChunkQueue[i];
        if (!chunk || std::find(activeChunkQueue.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                activeChunkQueue.end(), chunk) != activeChunkQueue.end())
            continue;
        Shift(*chunk, offset);
    }
    if (cameraTransform) Shift(*cameraTransform, offset);
    if (playerTransform) Shift(*playerTransform, offset);
}

void ChunkSpawner::Turned(GameObject& newChunkEnd, bool turnedLeft) {
    safeToDeleteTimer = 0;
    zeroPoint = newChunkEnd.transform().position();
    chunkOrientation += turnedLeft ? -kTurnDegrees : kTurnDegrees;
    ++turnsTaken;
    ObjectPooler* pooler = objectPooler.get();
    GameObject* chunk =
        pooler ? pooler->SpawnFromPool(kStraightTag, zeroPoint, Quat::Euler(0, static_cast<float>(chunkOrientation), 0),
                                       &gameObject())
               : nullptr;
    if (chunk) {
        activeChunkQueue.emplace_back(*chunk);
        ++chunksLaid;
    }
    spawnZ = 0;
    // With the straight laid here, the first kSafeStartChunks of the new straight are straight.
    straightsAfterTurn_ = kSafeStartChunks - 1;

    // The shift alone keeps the runner near the start of each straight, and
    // that start would wander off by up to a straight's length at every turn.
    // Bringing it back to the origin keeps the whole run within reach of it.
    const Vec3 offset{-zeroPoint.x, 0, -zeroPoint.z};
    ShiftWorld(offset);
    zeroPoint += offset;
}

std::optional<TurnTaken> ChunkSpawner::TakeTurn(ChunkInfo& chunk, TurnSide side) {
    GameObject* exit = chunk.ExitFor(side);
    if (!exit) return std::nullopt;
    if (!chunk.chunkEnd) chunk.chunkEnd = exit;
    Turned(*exit, side == TurnSide::Left);
    return TurnTaken{zeroPoint};
}

}  // namespace qv
