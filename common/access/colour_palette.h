#pragma once
// The game's colours by what they mean, in one table with a column per palette: the game's own
// and three for colour-blind players. Everything the game draws takes its colour from the
// game's own column; a chosen palette then swaps each of those colours for its column's at
// drawing time (RenderSettings::colourSwaps), so hazards, pickups, the HUD and every screen
// change together and nothing the game computes ever sees a colour.
//
// The colour-blind columns keep apart the colours a player must tell apart (the kinds of
// hazard, the pickups, the buttons of a choice) as that deficiency sees them:
// - protanopia and deuteranopia lose red against green: blue, orange and yellow that also
//   differ in lightness;
// - tritanopia loses blue against yellow: red, teal, and black against white.

#include <array>
#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/colour_swaps.h"
#include "platform/math.h"

namespace qv {

enum class ColourPalette { Normal, Protanopia, Deuteranopia, Tritanopia };
inline constexpr std::size_t kPaletteCount = 4;

enum class ColourRole {
    // Hazards, each kind its own colour as well as its own shape.
    JumpHazard,   // low barriers: jumped over (chevrons)
    SlideHazard,  // high bars: slid under (stripes)
    LaneHazard,   // the robot that fills a lane: passed by a lane change (crosses)
    Launcher,     // the missile launcher: passed by a lane change (crosses)
    Laser,        // the robot's eye and the boss's fence
    Boss,         // the boss robot's body
    HazardMark,   // the marks painted on hazards
    // Pickups and power-ups; Gold is the coins and everything the player gains.
    Gold,
    Shield,
    Hover,
    Magnet,
    // The HUD.
    InStock,   // a power-up button with stock to spend
    NoStock,   // one without
    Life,      // the lives' hearts
    CityAlert, // the glow of a city's announcement
    // The screens.
    Panel,    // a panel's backing
    Row,      // rows and dialog boxes on a panel
    Go,       // go on, yes, buy
    Move,     // move between screens
    Cancel,   // no, cancel
    Advert,   // adverts and videos
    Neutral,  // leave without choosing
};
inline constexpr std::size_t kRoleCount = static_cast<std::size_t>(ColourRole::Neutral) + 1;

namespace palette_table {
using Column = std::array<unsigned, kRoleCount>;  // 0xRRGGBB by role
// In the order of ColourRole.
inline constexpr std::array<Column, kPaletteCount> kColumns = {{
    // Normal
    {0xF2A516, 0xD9482B, 0x6E7B8B, 0x4A5A3A, 0xFF2A3C, 0x8A1F2D, 0x1B1B1B, 0xFFC729, 0x3FA9F5, 0xFF7A1A, 0xE6302C,
     0xFF0000, 0x000000, 0xFF3B5C, 0x29C5F6, 0x1B2A41, 0x24324A, 0x2E9E5B, 0x2F6FD0, 0xB03A3A, 0x6A3FD0, 0x5A6270},
    // Protanopia
    {0xE69F00, 0x0072B2, 0x8C8C8C, 0x303030, 0xFFFFFF, 0x5A2A6E, 0x1B1B1B, 0xF0E442, 0x56B4E9, 0xD55E00, 0xCC79A7,
     0xE69F00, 0x000000, 0xFF9CC0, 0x56B4E9, 0x1B2A41, 0x24324A, 0x0068B8, 0x2F5F8F, 0xA04800, 0x5A28D8, 0x3E4450},
    // Deuteranopia
    {0xE69F00, 0x0072B2, 0x8C8C8C, 0x303030, 0xFFFFFF, 0x5A2A6E, 0x1B1B1B, 0xF0E442, 0x56B4E9, 0xD55E00, 0xCC79A7,
     0xE69F00, 0x000000, 0xFF9CC0, 0x56B4E9, 0x1B2A41, 0x24324A, 0x0068B8, 0x2F5F8F, 0xA04800, 0x5A28D8, 0x3E4450},
    // Tritanopia
    {0xE8283C, 0x00A0A0, 0x8C8C8C, 0x303030, 0xFFFFFF, 0x5A0A14, 0x1B1B1B, 0xFF6E6E, 0x00B0B0, 0xF0F0F0, 0x8A1020,
     0xFF2040, 0x000000, 0xFF3B5C, 0x00C8C8, 0x1B2A41, 0x24324A, 0x007A7A, 0x9A1AB8, 0xC0182C, 0x8A3A6A, 0x3E4450},
}};
}  // namespace palette_table

// A role's colour in a palette (alpha 1).
constexpr Color PaletteColour(ColourPalette palette, ColourRole role) {
    return Color::Hex(palette_table::kColumns[static_cast<std::size_t>(palette)][static_cast<std::size_t>(role)]);
}
// A role's colour as the game builds it: the game's own palette, with an alpha.
constexpr Color RoleColour(ColourRole role, float alpha = 1.0f) {
    Color colour = PaletteColour(ColourPalette::Normal, role);
    colour.a = alpha;
    return colour;
}

// The swaps that draw the game's own colours in palette; null for the game's own palette.
std::shared_ptr<const ColourSwaps> PaletteSwaps(ColourPalette palette);

// The palette's name in English and its word in the text table.
std::string_view PaletteName(ColourPalette palette);
std::string_view PaletteWordId(ColourPalette palette);

}  // namespace qv
