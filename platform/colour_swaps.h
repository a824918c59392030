#pragma once
// Colour swaps: the player's palette redraws the game's own colours as others. A drawn colour
// whose red, green and blue equal a swap's `from` exactly is drawn as its `to`, keeping its own
// alpha; every other colour is drawn as it is. Drawing only: nothing the game computes reads them.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace qv {

struct ColourSwap {
    Color from;
    Color to;
};

using ColourSwaps = std::vector<ColourSwap>;

// The colour drawn for colour under swaps (the first swap that matches wins; null: no swaps).
Color SwappedColour(const ColourSwaps* swaps, const Color& colour);
// text with every inline colour tag ("<color=#RRGGBB>") swapped likewise; text itself without swaps.
std::string SwappedColourTags(const ColourSwaps* swaps, std::string_view text);

}  // namespace qv
