#pragma once
// The built-in sprite shapes an Image can name. Each is drawn procedurally by
// the UI shader inside the image's rectangle (round shapes keep their aspect):
//   ""/"rect"          the full rectangle
//   "rounded"/"panel"/"button"  a rectangle with rounded corners
//   "round"/"circle"   a disc filling the rectangle
//   "ring"             a circle outline
//   "heart" "coin" "shield" "magnet" "jetpack" "star"
//   "pause" "play" "close" "check"
//   "arrow"/"arrow_up" "arrow_down" "arrow_sideways" (both ways) "arrow_turn" (up, then right)
// Unknown names draw the full rectangle.

#include <string>

namespace qv {

enum class SpriteShape {
    Rect = 0, Rounded, Round, Ring, Heart, Coin, Shield, Magnet, Jetpack, Star, Pause, Play, Close, Check, Arrow,
    ArrowDown, ArrowSideways, ArrowTurn,
};

SpriteShape SpriteShapeFor(const std::string& name);

}  // namespace qv
