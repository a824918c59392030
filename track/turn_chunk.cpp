/*
 * Keeps the template's exit from creation, puts it back at each hand-out and then redraws which
 * variant shows.
 */
#include "track/turn_chunk.h"

#include "platform/world.h"
#include "track/chunk_info.h"

namespace qv {

void TurnChunk::OnCreate() {
    if (const ChunkInfo* info = GetComponent<ChunkInfo>()) templateChunkEnd_ = info->chunkEnd;
}

void TurnChunk::OnObjectSpawn() {
    if (ChunkInfo* info = GetComponent<ChunkInfo>()) info->chunkEnd = templateChunkEnd_;
    // All variants go off first because the previous hand-out's choice may still be active; if the
    // pick is an empty reference, none shows.
    for (const Ref<GameObject>& turn : turns)
        if (turn) turn->SetActive(false);
    if (turns.empty()) return;
    const int pick = world().random().IntInclusive(0, static_cast<int>(turns.size()) - 1);
    if (GameObject* chosen = turns[static_cast<size_t>(pick)].get()) chosen->SetActive(true);
}

}  // namespace qv
