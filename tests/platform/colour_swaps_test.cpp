// Colour swaps: a palette redraws exactly the colours it names, in meshes and in text tags,
// and leaves every other colour and each colour's alpha as they were.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/colour_swaps.h"
#include "platform/draw_list.h"
#include "platform/world.h"

namespace qv {
namespace {

// The tag test spells these colours again as text: kGold is #FFC729 there and kYellow is #F0E442,
// so a value changed here must change in those strings too.
const Color kOrange = Color::Hex(0xFF7A1A);
const Color kBlue = Color::Hex(0x0072B2);
const Color kGold = Color::Hex(0xFFC729);
const Color kYellow = Color::Hex(0xF0E442);

TEST(ColourSwaps, OnlyTheNamedColoursChangeAndEachKeepsItsAlpha) {
    const ColourSwaps swaps = {{kOrange, kBlue}, {kGold, kYellow}};
    EXPECT_EQ(SwappedColour(&swaps, kOrange), kBlue);
    // The entry was written without an alpha, yet orange at 0.35 still finds it: the match looks
    // at the colour alone, and the result takes its alpha from the colour passed in.
    EXPECT_EQ(SwappedColour(&swaps, Color::Hex(0xFF7A1A, 0.35f)), Color::Hex(0x0072B2, 0.35f));
    EXPECT_EQ(SwappedColour(&swaps, Color::Hex(0xFF7A1B)), Color::Hex(0xFF7A1B)) << "a near colour is not the colour";
    // A null palette means no swaps, so callers need not check for one first.
    EXPECT_EQ(SwappedColour(nullptr, kOrange), kOrange);
    // One swap only: a swapped colour is not swapped again by a later entry.
    const ColourSwaps chain = {{kOrange, kGold}, {kGold, kYellow}};
    EXPECT_EQ(SwappedColour(&chain, kOrange), kGold);
}

TEST(ColourSwaps, TextTagsNamingASwappedColourAreRewritten) {
    const ColourSwaps swaps = {{kGold, kYellow}};
    // Tag digits match in either case, but a rewritten tag comes out in capitals: both #FFC729 and
    // #ffc729 become #F0E442. A tag that ends before its six digits is passed through as it
    // stands.
    const struct {
        std::string text, drawn;
    } cases[] = {
        {"Buy <color=#FFC729>5 Magnets </color> for <color=#ffc729>1000</color> Bytes?",
         "Buy <color=#F0E442>5 Magnets </color> for <color=#F0E442>1000</color> Bytes?"},
        {"<color=#29C5F6>Dune</color>", "<color=#29C5F6>Dune</color>"},  // not a swapped colour
        {"<color=#FFC7>cut short", "<color=#FFC7>cut short"},
        {"<color=#", "<color=#"},
        {"no tags", "no tags"},
    };
    for (const auto& c : cases) EXPECT_EQ(SwappedColourTags(&swaps, c.text), c.drawn) << c.text;
    EXPECT_EQ(SwappedColourTags(nullptr, cases[0].text), cases[0].text);
}

TEST(ColourSwaps, TheDrawListCarriesTheSwappedColoursAndTheMeshKeepsItsOwn) {
    World world;
    GameObject& barrier = world.CreateObject("Barrier");
    auto& mesh = barrier.AddComponent<MeshRenderer>();
    mesh.color = kOrange;
    mesh.pattern = SurfacePattern::Chevrons;
    mesh.patternColor = kGold;
    // The mesh's base colour and its pattern colour each go through the palette separately, so
    // both entries are needed here.
    world.renderSettings().colourSwaps = std::make_shared<ColourSwaps>(ColourSwaps{{kOrange, kBlue}, {kGold, kYellow}});
    DrawList list;
    CollectDrawList(world, list);
    ASSERT_EQ(list.meshes.size(), 1u);
    EXPECT_EQ(list.meshes[0].color, kBlue);
    EXPECT_EQ(list.meshes[0].patternColor, kYellow);
    EXPECT_EQ(mesh.color, kOrange) << "drawing only: the object keeps the game's colour";

    // The same list is collected again without a palette. Orange can only come back because the
    // first pass wrote the swapped colour to the list and not to the mesh.
    world.renderSettings().colourSwaps = nullptr;
    CollectDrawList(world, list);
    EXPECT_EQ(list.meshes[0].color, kOrange);
}

}  // namespace
}  // namespace qv
