#include "session/headless_front_end.h"

#include <cmath>

#include "platform/world.h"

namespace qv {

HeadlessFrontEnd::HeadlessFrontEnd(World& world, double fps, Vec2 screen)
    : world_(world), frameSeconds_(1.0 / fps) {
    world_.input().SetScreenSize(screen);
    // Local time at the start (saved times such as a chest's stay meaningful),
    // then on by the game's unscaled time: it runs through a pause, as a real
    // clock does, but at the simulated pace.
    const uint64_t startTicks = DeviceClock::SystemNowTicks();
    const Time& time = world_.time();
    world_.clock().SetSource([startTicks, &time] {
        return startTicks + static_cast<uint64_t>(std::llround(time.unscaledTime() * DeviceClock::kTicksPerSecond));
    });
}

HeadlessFrontEnd::~HeadlessFrontEnd() { world_.clock().SetSource(nullptr); }

bool HeadlessFrontEnd::BeginFrame(double& realSeconds) {
    realSeconds = frameSeconds_;
    return true;
}

}  // namespace qv
