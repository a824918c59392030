/*
 * Builds the colour pairs that redraw the normal palette in another one, and gives each palette
 * its English name and text table id.
 */
#include "common/access/colour_palette.h"

namespace qv {

std::shared_ptr<const ColourSwaps> PaletteSwaps(ColourPalette palette) {
    // Null means nothing to swap, so callers must allow for it.
    if (palette == ColourPalette::Normal) return nullptr;
    auto swaps = std::make_shared<ColourSwaps>();
    for (std::size_t i = 0; i < kRoleCount; ++i) {
        const auto role = static_cast<ColourRole>(i);
        const Color own = PaletteColour(ColourPalette::Normal, role);
        const Color chosen = PaletteColour(palette, role);
        // Colours equal in both columns add no pair: NoStock is 0x000000 in every palette, so it
        // is left out.
        if (!(own == chosen)) swaps->push_back({own, chosen});
    }
    return swaps;
}

std::string_view PaletteName(ColourPalette palette) {
    switch (palette) {
        case ColourPalette::Protanopia: return "Protanopia";
        case ColourPalette::Deuteranopia: return "Deuteranopia";
        case ColourPalette::Tritanopia: return "Tritanopia";
        case ColourPalette::Normal: break;
    }
    // Normal breaks out to this return, as does a value outside the enum.
    return "Standard";
}

std::string_view PaletteWordId(ColourPalette palette) {
    switch (palette) {
        case ColourPalette::Protanopia: return "AccessPaletteProtanopiaID";
        case ColourPalette::Deuteranopia: return "AccessPaletteDeuteranopiaID";
        case ColourPalette::Tritanopia: return "AccessPaletteTritanopiaID";
        case ColourPalette::Normal: break;
    }
    return "AccessPaletteStandardID";
}

}  // namespace qv
