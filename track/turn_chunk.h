#pragma once
// On a turning chunk handed out by the object pool: shows one of its turn
// variants, chosen anew at every hand-out.

#include <vector>

#include "common/pooled_object.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class TurnChunk : public Behaviour, public IPooledObject {
public:
    // The turn variants of the chunk; one is active at a time.
    std::vector<Ref<GameObject>> turns;

    // Creation: remembers the exit the template sets (usually none).
    void OnCreate() override;
    // Deactivates every variant, then activates one chosen uniformly at random.
    // The exit the runner chose on the chunk's last trip returns to the
    // template's, so a chunk that comes round again waits for a new choice.
    void OnObjectSpawn() override;

private:
    Ref<GameObject> templateChunkEnd_;
};

}  // namespace qv
