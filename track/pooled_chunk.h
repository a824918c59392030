#pragma once
// On a straight chunk handed out by the object pool: the chunk's start-up runs
// on its first hand-out only, so each later one lays the pickup row anew (its
// obstacle stays with it). Without this a pooled road runs out of coins once
// the pool has gone round.

#include "common/pooled_object.h"
#include "platform/object.h"

namespace qv {

class PooledChunk : public Behaviour, public IPooledObject {
public:
    // From the second hand-out on: decides and shows the pickup row as a chunk start-up does.
    void OnObjectSpawn() override;

private:
    bool handedOut_ = false;
};

}  // namespace qv
