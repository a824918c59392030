#include "track/pooled_chunk.h"

#include "track/chunk_info.h"

namespace qv {

void PooledChunk::OnObjectSpawn() {
    // The first hand-out leaves the row to the chunk's start-up.
    if (!handedOut_) {
        handedOut_ = true;
        return;
    }
    ChunkInfo* info = GetComponent<ChunkInfo>();
    if (!info || info->turningChunk) return;
    info->DrawPickupRow();
    info->ShowPickupRow();
}

}  // namespace qv
