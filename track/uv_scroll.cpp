/*
 * Accumulates an offset on each enabled axis, and passes both to the renderer when one is set.
 */
#include "track/uv_scroll.h"

#include "platform/drawables.h"
#include "platform/world.h"

namespace qv {

void UVScroll::OnFrame() {
    const float dt = world().time().deltaTime();
    if (x) uvX += dt * speedX;
    if (y) uvY += dt * speedY;
    if (rend) rend->textureOffset = Vec2{uvX, uvY};
}

}  // namespace qv
