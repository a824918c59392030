#include "common/sound_pan.h"

#include <algorithm>

#include "common/runner_view.h"
#include "platform/world.h"

namespace qv {

namespace {
// Units to the side at which a sound is heard from that side only as far as it ever is: the
// other lane, five units over, is most of the way.
constexpr float kFullPanReach = 6.0f;
}  // namespace

float PanToward(const World& world, const Vec3& position) {
    const RunnerView* runner = RunnerView::instance(world).get();
    if (!runner) return 0;
    const float across = runner->transform().InverseTransformPoint(position).x;
    return std::clamp(across / kFullPanReach, -kWidestRoadPan, kWidestRoadPan);
}

}  // namespace qv
