// The palette table: the game's own colours are all different (so a palette's swaps are
// unambiguous), and in every palette the colours a player must tell apart stay apart as that
// palette's colour deficiency sees them, simulated with the full-severity matrices of Machado,
// Oliveira and Fernandes (2009) in linear RGB and measured in CIELAB.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "common/access/colour_palette.h"
#include "content/texts/text_table_content.h"
#include "platform/world.h"
#include "services/text_table.h"

namespace qv {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
constexpr Matrix kFullVision = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// Below this CIELAB distance two flat colours on a small phone screen are easily taken for one another.
constexpr double kSmallestDistance = 20;

double Linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

std::array<double, 3> SeenLab(const Color& colour, const Matrix& vision) {
    const std::array<double, 3> rgb = {Linear(colour.r), Linear(colour.g), Linear(colour.b)};
    std::array<double, 3> seen{};
    for (size_t i = 0; i < 3; ++i) {
        const double v = vision[i][0] * rgb[0] + vision[i][1] * rgb[1] + vision[i][2] * rgb[2];
        seen[i] = std::clamp(v, 0.0, 1.0);
    }
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double SeenDistance(const Color& a, const Color& b, const Matrix& vision) {
    const auto la = SeenLab(a, vision), lb = SeenLab(b, vision);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
}

double Luminance(const Color& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// Sets of roles seen side by side whose meaning is told by colour (as well as by shape or text).
const std::vector<std::vector<ColourRole>>& TellApart() {
    using R = ColourRole;
    static const std::vector<std::vector<ColourRole>> kSets = {
        {R::JumpHazard, R::SlideHazard, R::LaneHazard, R::Launcher, R::Laser, R::Boss},
        {R::Gold, R::Shield, R::Hover, R::Magnet},
        {R::Go, R::Cancel, R::Advert, R::Neutral},  // the buttons of one dialog
        {R::Move, R::Cancel, R::Neutral},
        {R::InStock, R::NoStock},
        {R::Gold, R::Panel},  // titles and prices on their panel
    };
    return kSets;
}

struct PaletteCase {
    ColourPalette palette;
    const char* name;
    const Matrix* deficiency;  // the vision it is made for; null: full colour vision
};
const PaletteCase kPalettes[] = {
    {ColourPalette::Normal, "normal", nullptr},
    {ColourPalette::Protanopia, "protanopia", &kProtanopia},
    {ColourPalette::Deuteranopia, "deuteranopia", &kDeuteranopia},
    {ColourPalette::Tritanopia, "tritanopia", &kTritanopia},
};

// The smallest distance within any set, as vision sees palette's colours; the pair it is at.
double SmallestDistance(ColourPalette palette, const Matrix& vision, std::string& pair) {
    double smallest = 1e9;
    for (const auto& set : TellApart())
        for (size_t i = 0; i < set.size(); ++i)
            for (size_t j = i + 1; j < set.size(); ++j) {
                const double d = SeenDistance(PaletteColour(palette, set[i]), PaletteColour(palette, set[j]), vision);
                if (d < smallest) {
                    smallest = d;
                    pair = std::to_string(static_cast<int>(set[i])) + "/" + std::to_string(static_cast<int>(set[j]));
                }
            }
    return smallest;
}

TEST(ColourPalette, TheGamesOwnColoursAreAllDifferentSoEverySwapIsUnambiguous) {
    std::set<unsigned> seen;
    for (unsigned rgb : palette_table::kColumns[0]) EXPECT_TRUE(seen.insert(rgb).second) << std::hex << rgb;
    EXPECT_EQ(seen.size(), kRoleCount);
}

TEST(ColourPalette, EachPaletteKeepsItsColoursApartForFullVisionAndForItsDeficiency) {
    for (const PaletteCase& c : kPalettes) {
        std::string pair;
        EXPECT_GE(SmallestDistance(c.palette, kFullVision, pair), kSmallestDistance) << c.name << " roles " << pair;
        if (c.deficiency) {
            EXPECT_GE(SmallestDistance(c.palette, *c.deficiency, pair), kSmallestDistance)
                << c.name << " as it sees it, roles " << pair;
        }
    }
}

TEST(ColourPalette, TheGamesOwnColoursRunTogetherForEachDeficiencyTheOthersAreFor) {
    // What the colour-blind palettes are for, and a check that the simulation simulates: the
    // game's own yes and no buttons, green and red, come close together without red or green cones.
    for (const Matrix* vision : {&kProtanopia, &kDeuteranopia}) {
        EXPECT_LT(SeenDistance(PaletteColour(ColourPalette::Normal, ColourRole::Go),
                               PaletteColour(ColourPalette::Normal, ColourRole::Cancel), *vision),
                  SeenDistance(PaletteColour(ColourPalette::Normal, ColourRole::Go),
                               PaletteColour(ColourPalette::Normal, ColourRole::Cancel), kFullVision) / 2);
    }
    std::string pair;
    EXPECT_LT(SmallestDistance(ColourPalette::Normal, kDeuteranopia, pair), kSmallestDistance);
    EXPECT_LT(SmallestDistance(ColourPalette::Normal, kTritanopia, pair), kSmallestDistance);
}

TEST(ColourPalette, WhiteButtonLabelsStayReadableInEveryPalette) {
    // 3:1, the contrast for large text: the buttons' labels are large and bold.
    for (const PaletteCase& c : kPalettes)
        for (ColourRole role : {ColourRole::Go, ColourRole::Move, ColourRole::Cancel, ColourRole::Advert, ColourRole::Neutral})
            EXPECT_GE(1.05 / (Luminance(PaletteColour(c.palette, role)) + 0.05), 3.0)
                << c.name << " role " << static_cast<int>(role);
}

TEST(ColourPalette, APalettesSwapsDrawEveryRoleInItsColumn) {
    EXPECT_EQ(PaletteSwaps(ColourPalette::Normal), nullptr);
    for (const PaletteCase& c : kPalettes) {
        if (c.palette == ColourPalette::Normal) continue;
        const auto swaps = PaletteSwaps(c.palette);
        ASSERT_NE(swaps, nullptr);
        for (size_t i = 0; i < kRoleCount; ++i) {
            const auto role = static_cast<ColourRole>(i);
            EXPECT_EQ(SwappedColour(swaps.get(), RoleColour(role, 0.5f)), [&] {
                Color drawn = PaletteColour(c.palette, role);
                drawn.a = 0.5f;
                return drawn;
            }()) << c.name << " role " << i;
        }
    }
}

TEST(ColourPalette, EveryPaletteAndHudWordHasItsTextInAllEightLanguages) {
    World world(1);
    AddTextTable(world);
    const TextTable* table = TextTable::instance(world).get();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->languages().size(), 8u);
    std::vector<std::string> words = {"AccessPaletteID", "HudShieldID", "HudHoverID", "HudMagnetID"};
    for (const PaletteCase& c : kPalettes) words.emplace_back(PaletteWordId(c.palette));
    for (const std::string& word : words)
        for (const TextLanguage& language : table->languages())
            EXPECT_FALSE(table->TextIn(language.number, word).empty()) << word << " in " << language.name;
}

}  // namespace
}  // namespace qv
