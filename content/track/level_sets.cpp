/*
 * Holds the colours, fog and building style of each level, and spells the template names that tie
 * a level's chunk pools to its registered templates. A level is known only by its index in the
 * look table, so the order of the entries decides both the names and the order of the pools. The
 * pools take their length from that table, so a look added there gains a pool without further
 * change here.
 */
#include "content/track/level_sets.h"

namespace qv {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<LevelLook>& LevelLooks() {
    static const std::vector<LevelLook> looks = [] {
        std::vector<LevelLook> all;

        // Sets no fog range, so the struct's defaults of 60 to 220 apply.
        LevelLook harbour;
        harbour.name = "Harbour";
        harbour.road = Color::Hex(0x3C4658);
        harbour.kerb = Color::Hex(0xA7B0BC);
        harbour.laneMark = Color::Hex(0xF2F2F2);
        harbour.ground = Color::Hex(0x5F8F6A);
        harbour.sky = Color::Hex(0x8FC8FF);
        harbour.horizon = Color::Hex(0xDDEEFF);
        harbour.fog = Color::Hex(0xCFE3F5);
        harbour.style = BuildingStyle::Towers;
        harbour.buildingColors = {Color::Hex(0x7D8FA8), Color::Hex(0xC9A66B), Color::Hex(0x9E5B4F)};
        harbour.accent = Color::Hex(0xFFF3C4);
        all.push_back(harbour);

        LevelLook dunes;
        dunes.name = "Dunes";
        dunes.road = Color::Hex(0xB5642F);
        dunes.kerb = Color::Hex(0xE9D3A6);
        dunes.laneMark = Color::Hex(0xF2F2F2);
        dunes.ground = Color::Hex(0xE3C18A);
        dunes.sky = Color::Hex(0xF7C978);
        dunes.horizon = Color::Hex(0xFFE9C2);
        dunes.fog = Color::Hex(0xF3DDB0);
        // Fog starts and ends nearer than the defaults, so the distance fades sooner here.
        dunes.fogStart = 50;
        dunes.fogEnd = 190;
        dunes.style = BuildingStyle::LowDomes;
        dunes.buildingColors = {Color::Hex(0xD9B383), Color::Hex(0xC98E5A), Color::Hex(0xEEDCBF)};
        dunes.accent = Color::Hex(0x2F7F9E);
        all.push_back(dunes);

        LevelLook neon;
        neon.name = "Neon";
        neon.road = Color::Hex(0x5A2A94);
        neon.kerb = Color::Hex(0x2B2B3A);
        neon.laneMark = Color::Hex(0xF2F2F2);
        neon.ground = Color::Hex(0x141420);
        neon.sky = Color::Hex(0x1B1838);
        neon.horizon = Color::Hex(0x4A2D6E);
        neon.fog = Color::Hex(0x3A2F5E);
        neon.fogStart = 40;
        neon.fogEnd = 170;
        neon.style = BuildingStyle::Cylinders;
        neon.buildingColors = {Color::Hex(0x22263A), Color::Hex(0x30223F), Color::Hex(0x1C2E36)};
        neon.accent = Color::Hex(0x3DF5FF);
        all.push_back(neon);

        return all;
    }();
    return looks;
}

// Level 0, variant 2 gives "L0_Straight_2".
std::string StraightTemplateName(int level, int variant) {
    return "L" + std::to_string(level) + "_Straight_" + std::to_string(variant);
}

// The kind goes in unchecked, so it must be spelled as in kTurnKinds: level 1 with "Left" gives
// "L1_Turn_Left".
std::string TurnTemplateName(int level, const char* kind) {
    return "L" + std::to_string(level) + "_Turn_" + kind;
}

std::string BuildingTemplateName(int level, int variant) {
    return "L" + std::to_string(level) + "_Building_" + std::to_string(variant);
}

// Builds a fresh list on each call; with three looks that is three pools, each naming three
// straight and three turning chunks.
std::vector<ChunkPools> LevelChunkPools() {
    std::vector<ChunkPools> pools;
    for (int level = 0; level < static_cast<int>(LevelLooks().size()); ++level) {
        ChunkPools set;
        for (int variant = 0; variant < kStraightVariants; ++variant)
            set.straightChunks.push_back(StraightTemplateName(level, variant));
        for (const char* kind : kTurnKinds) set.turnChunks.push_back(TurnTemplateName(level, kind));
        pools.push_back(set);
    }
    return pools;
}

}  // namespace qv
