#pragma once
// Where a frame's picture differs from the last one's, in window pixels: what a frame that keeps
// its last picture has to draw again. Bounds are generous, never short: a pixel outside the area
// shows exactly what it showed before.

#include <algorithm>

#include "platform/draw_list.h"

namespace qv {

// A pixel rectangle [x0, x1) x [y0, y1), rows counted from the bottom as GL counts them.
struct PixelArea {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    static PixelArea Whole(int width, int height) { return {0, 0, width, height}; }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    // Grows to cover other as well.
    void Add(const PixelArea& other) {
        if (other.empty()) return;
        if (empty()) {
            *this = other;
            return;
        }
        x0 = std::min(x0, other.x0);
        y0 = std::min(y0, other.y0);
        x1 = std::max(x1, other.x1);
        y1 = std::max(y1, other.y1);
    }
    bool operator==(const PixelArea&) const = default;
};

// The pixels of a width x height picture where now may differ from before: around every mesh and
// blob shadow that moved, changed, came or went, at its old place and its new one. The whole
// picture when the view (camera, light, sky, fog) differs, or when a changed mesh reaches behind
// the camera.
PixelArea ChangedSceneArea(const DrawList& before, const DrawList& now, int width, int height);

}  // namespace qv
