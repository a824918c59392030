#include "common/back_handler.h"

#include "platform/world.h"

namespace qv {

bool RunTopBackHandler(const World& world) {
    BackHandler* top = nullptr;
    world.VisitObjects([&top](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        if (BackHandler* handler = object.GetComponent<BackHandler>(); handler && handler->onBack) top = handler;
    });
    if (!top) return false;
    // Copied first: going back may destroy or rebuild the handler.
    const std::function<void()> back = top->onBack;
    back();
    return true;
}

}  // namespace qv
