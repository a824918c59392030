#include "track/broken_chunk.h"

#include "platform/world.h"

namespace qv {

void BrokenChunk::Set() {
    for (const Ref<GameObject>& side : sides)
        if (side) side->SetActive(false);
    if (sides.size() < 2) return;  // content error: nothing sensible to choose between
    const Ref<GameObject>& shown = world().random().Value01() > 0.5f ? sides[0] : sides[1];
    if (shown) shown->SetActive(true);
}

}  // namespace qv
