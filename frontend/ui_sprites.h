#pragma once
// The built-in sprite shapes an Image can name. Each is drawn procedurally by
// the UI shader inside the image's rectangle (round shapes keep their aspect):
//   ""/"rect"          the full rectangle
//   "rounded"/"panel"/"button"  a rectangle with rounded corners
//   "round"/"circle"   a disc filling the rectangle
//   "ring"             a circle outline
//   "heart" "heart_empty" (its outline) "coin" "shield" "magnet" "jetpack" "star"
//   "pause" "play" "close" "check"
//   "arrow"/"arrow_up" "arrow_down" "arrow_sideways" (both ways) "arrow_turn" (up, then right)
// Unknown names draw the full rectangle.

#include <optional>
#include <string>

namespace qv {

enum class SpriteShape {
    Rect = 0, Rounded, Round, Ring, Heart, Coin, Shield, Magnet, Jetpack, Star, Pause, Play, Close, Check, Arrow,
    ArrowDown, ArrowSideways, ArrowTurn, HeartOutline,
};

// The shape a sprite name draws; the full rectangle for an unknown name.
SpriteShape SpriteShapeFor(const std::string& name);
// The shape of a built-in sprite name, or nothing when the name is not one.
std::optional<SpriteShape> FindSpriteShape(const std::string& name);

}  // namespace qv
