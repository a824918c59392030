#pragma once
// Shows one of a chunk's alternative sides, so straight chunks do not all look alike.

#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class BrokenChunk : public Behaviour {
public:
    // The alternative sides (at least two); only the first two are ever shown.
    std::vector<Ref<GameObject>> sides;

    // Each activation of the chunk picks its side anew.
    void OnEnable() override { Set(); }
    // Hides every side, then shows the first or the second at even odds.
    void Set();
};

}  // namespace qv
