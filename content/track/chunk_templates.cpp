#include "content/track/chunk_templates.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "common/object_names.h"
#include "common/tags.h"
#include "content/hazards/hazards.h"
#include "content/track/level_sets.h"
#include "content/primitives.h"
#include "content/track/level_sets.h"
#include "content/tuning.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "track/broken_chunk.h"
#include "track/building_generator.h"
#include "track/chunk_info.h"
#include "track/uv_scroll.h"


namespace qv {

namespace {

using tuning::kChunkLength;
using tuning::kRoadHalfWidth;
using tuning::kRoadSurface;

constexpr float kHalfLength = kChunkLength / 2;
constexpr float kRoadThickness = 0.5f;
constexpr float kKerbWidth = 0.6f;
// Buildings stand back from the kerb so the runner's widest tilt never reaches them.
constexpr float kBuildingLine = kRoadHalfWidth + 5.5f;
// From the road to above a runner that jumps at hover height (feet at 3, capsule up to 4 over them):
// a lower zone lets such a runner pass over the turn into the building straight on.
constexpr float kZoneHeight = 7;
constexpr float kLaneDash = 3;
constexpr float kJunctionGroundReach = 30;  // metres from the junction's centre

// Road slab, kerbs and verge of one straight stretch of kChunkLength.
void AddStraightRoad(World& world, GameObject& root, const LevelLook& look) {
    const float slabY = kRoadSurface - kRoadThickness / 2;
    AddMesh(world, root, std::string(object_name::kRoad), MeshShape::Box, {0, slabY, kHalfLength},
            {2 * kRoadHalfWidth, kRoadThickness, kChunkLength}, look.road);
    // Dashes as boxes of their own: a patterned strip would show its gaps on its thin side faces.
    for (float z : {kChunkLength * 0.25f, kChunkLength * 0.75f})
        AddMesh(world, root, "LaneMark", MeshShape::Box, {0, kRoadSurface + 0.01f, z}, {0.25f, 0.02f, kLaneDash},
                look.laneMark);
    for (float side : {-1.0f, 1.0f}) {
        AddMesh(world, root, side < 0 ? "KerbLeft" : "KerbRight", MeshShape::Box,
                {side * (kRoadHalfWidth + kKerbWidth / 2), kRoadSurface, kHalfLength},
                {kKerbWidth, 0.3f, kChunkLength}, look.kerb);
        AddMesh(world, root, side < 0 ? "VergeLeft" : "VergeRight", MeshShape::Box,
                {side * (kRoadHalfWidth + 4), 0.1f, kHalfLength}, {7, 0.2f, kChunkLength}, look.ground);
    }
}

// The building templates of each level, made once and shared by every plot of it.
const std::shared_ptr<const std::vector<std::string>>& LevelBuildings(int level) {
    static const std::vector<std::shared_ptr<const std::vector<std::string>>> kByLevel = [] {
        std::vector<std::shared_ptr<const std::vector<std::string>>> byLevel;
        for (int l = 0; l < static_cast<int>(LevelLooks().size()); ++l) {
            auto names = std::make_shared<std::vector<std::string>>();
            for (int variant = 0; variant < static_cast<int>(LevelLooks()[static_cast<size_t>(l)].buildingColors.size());
                 ++variant)
                names->push_back(BuildingTemplateName(l, variant));
            byLevel.push_back(std::move(names));
        }
        return byLevel;
    }();
    return kByLevel[static_cast<size_t>(level)];
}

// Two building plots on one side of a straight chunk; each picks one of the level's buildings.
void AddBuildingPlots(World& world, GameObject& parent, int level, float side) {
    for (float z : {kChunkLength * 0.25f, kChunkLength * 0.75f}) {
        GameObject& plot = AddMarker(world, parent, "Plot", {side * kBuildingLine, 0, z}, side < 0 ? 90.0f : -90.0f);
        plot.AddComponent<BuildingGenerator>().buildings = LevelBuildings(level);
    }
}

// A small park in place of buildings on one side.
void AddPark(World& world, GameObject& parent, const LevelLook& look, float side) {
    AddMesh(world, parent, "Lawn", MeshShape::Box, {side * kBuildingLine, 0.15f, kHalfLength}, {7, 0.3f, kChunkLength},
            look.ground);
    for (float z : {2.0f, 5.0f, 8.0f}) {
        const float x = side * (kBuildingLine + (z == 5.0f ? 1.5f : -1.0f));
        AddMesh(world, parent, "Trunk", MeshShape::Cylinder, {x, 1.0f, z}, {0.4f, 2.0f, 0.4f},
                Color::Hex(0x6B4A2B));
        AddMesh(world, parent, "Crown", MeshShape::Sphere, {x, 2.8f, z}, {2.2f, 2.2f, 2.2f},
                look.style == BuildingStyle::Cylinders ? look.accent : Color::Hex(0x3E8E41));
    }
}

ChunkInfo& AddStraightInfo(World& world, GameObject& root) {
    auto& info = root.AddComponent<ChunkInfo>();
    info.chunkEnd = AddMarker(world, root, "ChunkEnd", {0, 0, kChunkLength}, 0);
    return info;
}

// Variant 0: buildings on both sides.
void BuildStraightStreet(World& world, GameObject& root, int level) {
    const LevelLook& look = LevelLooks()[static_cast<size_t>(level)];
    AddStraightInfo(world, root);
    AddStraightRoad(world, root, look);
    AddBuildingPlots(world, root, level, -1);
    AddBuildingPlots(world, root, level, 1);
}

// Variant 1: a park on one side, buildings on the other; which side is which is picked per chunk.
void BuildStraightPark(World& world, GameObject& root, int level) {
    const LevelLook& look = LevelLooks()[static_cast<size_t>(level)];
    AddStraightInfo(world, root);
    AddStraightRoad(world, root, look);
    auto& broken = root.AddComponent<BrokenChunk>();
    broken.sides.reserve(2);
    for (float parkSide : {-1.0f, 1.0f}) {
        GameObject& side = world.CreateObject(parkSide < 0 ? "ParkLeft" : "ParkRight", &root);
        AddPark(world, side, look, parkSide);
        AddBuildingPlots(world, side, level, -parkSide);
        broken.sides.emplace_back(side);
    }
}

// Variant 2: a sign gantry over the road whose band scrolls.
void BuildStraightGantry(World& world, GameObject& root, int level) {
    const LevelLook& look = LevelLooks()[static_cast<size_t>(level)];
    AddStraightInfo(world, root);
    AddStraightRoad(world, root, look);
    AddBuildingPlots(world, root, level, -1);
    AddBuildingPlots(world, root, level, 1);
    const float postX = kRoadHalfWidth + 1.2f;
    const float beamY = 7.5f;
    for (float side : {-1.0f, 1.0f})
        AddMesh(world, root, "Post", MeshShape::Cylinder, {side * postX, beamY / 2, kHalfLength},
                {0.35f, beamY, 0.35f}, look.kerb);
    AddMesh(world, root, "Beam", MeshShape::Box, {0, beamY, kHalfLength}, {2 * postX + 0.4f, 1.4f, 0.4f},
            look.kerb);
    GameObject& band = AddMesh(world, root, "SignBand", MeshShape::Box, {0, beamY, kHalfLength - 0.25f},
                               {2 * postX - 0.6f, 1.0f, 0.1f}, look.accent, SurfacePattern::Stripes);
    auto& bandMesh = *band.GetComponent<MeshRenderer>();
    bandMesh.patternColor = look.road;
    bandMesh.textureScale = {4, 1};
    bandMesh.unlit = look.style == BuildingStyle::Cylinders;
    auto& scroll = root.AddComponent<UVScroll>();
    scroll.x = true;
    scroll.speedX = 0.5f;
    scroll.rend = bandMesh;
}

using StraightBuilder = void (*)(World&, GameObject&, int);
constexpr StraightBuilder kStraightBuilders[kStraightVariants] = {BuildStraightStreet, BuildStraightPark,
                                                                  BuildStraightGantry};

// A wall of buildings that ends a road; tagged "Building" so running into it is a hit.
void AddClosingBlock(World& world, GameObject& root, const LevelLook& look, const std::string& name,
                     const Vec3& center, const Vec3& size) {
    GameObject& block = world.CreateObject(name, &root);
    block.SetTag(tag::kBuilding);
    block.transform().SetLocalPosition(center);
    auto& collider = block.AddComponent<BoxCollider>();
    collider.size = size;
    collider.center = {0, size.y / 2, 0};
    GameObject& facade =
        AddMesh(world, block, "Facade", MeshShape::Box, {0, size.y / 2, 0}, size, look.buildingColors.front());
    // The face towards the road is the block's longer side.
    SetWindowGrid(facade, std::max(size.x, size.z), size.y, look.accent);
    GameObject& sign = AddMesh(world, block, "Sign", MeshShape::Box, {0, 2.5f, -size.z / 2 - 0.05f},
                               {size.x * 0.4f, 1.2f, 0.1f}, look.accent, SurfacePattern::Stripes);
    // Barrier stripes about 0.6 m wide in the road's colour.
    sign.GetComponent<MeshRenderer>()->patternColor = look.road;
    sign.GetComponent<MeshRenderer>()->textureScale = {std::max(1.0f, std::round(size.x * 0.4f / 1.2f)), 1};
}

// A flat arrow painted on the junction, pointing to one side: a shaft and a
// diamond head (a square turned by 45 degrees) just above it, so the two never fight.
void AddTurnArrow(World& world, GameObject& root, const LevelLook& look, float side) {
    const float y = kRoadSurface + 0.02f;
    AddMesh(world, root, side < 0 ? "ArrowLeft" : "ArrowRight", MeshShape::Box, {side * 2.4f, y, kHalfLength},
            {1.8f, 0.02f, 0.35f}, look.accent);
    GameObject& head = AddMesh(world, root, "ArrowHead", MeshShape::Box, {side * 3.3f, y + 0.005f, kHalfLength},
                               {0.8f, 0.02f, 0.8f}, look.accent);
    head.transform().SetLocalRotation(Quat::Euler(0, 45, 0));
}

// Kinds of turning chunk: which exits are open and how the zone is tagged.
struct TurnKind {
    const char* name;
    std::string_view zoneTag;
    bool leftOpen, rightOpen;
};
constexpr TurnKind kTurnKindList[] = {
    {"Both", tag::kTurnZone, true, true},
    {"Left", tag::kLTurn, true, false},
    {"Right", tag::kRTurn, false, true},
};

void BuildTurn(World& world, GameObject& root, int level, const TurnKind& kind) {
    const LevelLook& look = LevelLooks()[static_cast<size_t>(level)];
    auto& info = root.AddComponent<ChunkInfo>();
    info.turningChunk = true;
    info.forwardChunkEnd = AddMarker(world, root, "ForwardEnd", {0, 0, kChunkLength}, 0);
    info.leftChunkEnd = AddMarker(world, root, "LeftEnd", {-kRoadHalfWidth, 0, kHalfLength}, -90);
    info.rightChunkEnd = AddMarker(world, root, "RightEnd", {kRoadHalfWidth, 0, kHalfLength}, 90);
    // A one-way turn continues the chain at once; a junction waits for the runner's choice.
    if (kind.leftOpen && !kind.rightOpen) info.chunkEnd = info.leftChunkEnd;
    if (kind.rightOpen && !kind.leftOpen) info.chunkEnd = info.rightChunkEnd;

    // Open ground round the junction, just under the verges, so an exit no chunk was laid on
    // shows land rather than the sky beneath the horizon.
    AddMesh(world, root, "JunctionGround", MeshShape::Box, {0, 0.05f, kHalfLength},
            {2 * kJunctionGroundReach, 0.1f, 2 * kJunctionGroundReach}, look.ground);
    AddMesh(world, root, std::string(object_name::kJunction), MeshShape::Box, {0, kRoadSurface - kRoadThickness / 2, kHalfLength},
            {2 * kRoadHalfWidth, kRoadThickness, kChunkLength}, look.road);
    // Zebra bars about half a metre wide, with road-coloured gaps.
    GameObject& crossing = AddMesh(world, root, "Crossing", MeshShape::Box, {0, kRoadSurface + 0.01f, 1.0f},
                                   {2 * kRoadHalfWidth, 0.02f, 1.2f}, look.laneMark, SurfacePattern::Stripes);
    crossing.GetComponent<MeshRenderer>()->patternColor = look.road;
    crossing.GetComponent<MeshRenderer>()->textureScale = {kRoadHalfWidth * 2, 1};

    // The zone covers the junction, so the runner is inside it wherever it swipes there.
    GameObject& zone = world.CreateObject(kind.zoneTag, &root);
    zone.SetTag(kind.zoneTag);
    zone.transform().SetLocalPosition({0, kRoadSurface + kZoneHeight / 2, kHalfLength});
    zone.AddComponent<BoxCollider>().size = {2 * kRoadHalfWidth, kZoneHeight, kChunkLength - 1};

    // The way straight on is closed, and so is every side without an exit.
    const float blockDepth = 6;
    AddClosingBlock(world, root, look, "ClosedAhead", {0, 0, kChunkLength + 0.5f + blockDepth / 2},
                    {2 * kBuildingLine + 6, 9, blockDepth});
    if (!kind.leftOpen)
        AddClosingBlock(world, root, look, "ClosedLeft", {-(kRoadHalfWidth + 0.5f + blockDepth / 2), 0, kHalfLength},
                        {blockDepth, 9, kChunkLength});
    if (!kind.rightOpen)
        AddClosingBlock(world, root, look, "ClosedRight", {kRoadHalfWidth + 0.5f + blockDepth / 2, 0, kHalfLength},
                        {blockDepth, 9, kChunkLength});
    // Arrows on the road show the open ways.
    for (float side : {-1.0f, 1.0f})
        if (side < 0 ? kind.leftOpen : kind.rightOpen) AddTurnArrow(world, root, look, side);
}

// One building beside the road, in the level's style; its origin is at ground level, facing the road.
void BuildBuilding(World& world, GameObject& root, const LevelLook& look, int variant) {
    root.SetTag(tag::kBuilding);
    const Color color = look.buildingColors[static_cast<size_t>(variant)];
    const float width = 4.2f;  // along the road: two plots per chunk
    switch (look.style) {
        case BuildingStyle::Towers: {
            const float height = 12.0f + 7.0f * static_cast<float>(variant);
            GameObject& body =
                AddMesh(world, root, "Tower", MeshShape::Box, {0, height / 2, 0}, {width, height, 6}, color);
            SetWindowGrid(body, width, height, look.accent);
            AddMesh(world, root, "Roof", MeshShape::Box, {0, height + 0.4f, 0}, {width * 0.6f, 0.8f, 3}, look.kerb);
            break;
        }
        case BuildingStyle::LowDomes: {
            const float height = 4.0f + 1.5f * static_cast<float>(variant);
            AddMesh(world, root, "Block", MeshShape::Box, {0, height / 2, 0}, {width, height, 7}, color);
            AddMesh(world, root, "Dome", MeshShape::Sphere, {0, height, 0.5f}, {3.2f, 2.6f, 3.2f},
                    variant == 1 ? look.accent : look.buildingColors.back());
            AddMesh(world, root, "Door", MeshShape::Box, {0, 1.1f, 3.55f}, {1.2f, 2.2f, 0.1f}, Color::Hex(0x5A3A22));
            break;
        }
        case BuildingStyle::Cylinders: {
            const float height = 18.0f + 8.0f * static_cast<float>(variant);
            AddMesh(world, root, "Tower", MeshShape::Cylinder, {0, height / 2, 0}, {width, height, width}, color);
            for (int band = 1; band <= 3; ++band) {
                GameObject& ring = AddMesh(world, root, "Band", MeshShape::Cylinder,
                                           {0, height * static_cast<float>(band) / 4, 0},
                                           {width + 0.2f, 0.3f, width + 0.2f}, look.accent);
                ring.GetComponent<MeshRenderer>()->unlit = true;
            }
            break;
        }
    }
}

// Chunks and buildings are laid and removed all run long: they are kept whole. Each builder
// makes the same tree from its level's look alone, and a chunk variant the same tree on every
// level (its look only sets values), so it has one shape; a building's shape is its style's.
void AddTemplate(World& world, const std::string& name, std::string keptShape,
                 std::function<void(GameObject&)> build) {
    if (world.templates().Find(name)) return;
    world.templates().Add(Template{name, std::move(build), std::move(keptShape)});
}

}  // namespace

void RegisterChunkTemplates(World& world) {
    World* w = &world;
    for (int level = 0; level < static_cast<int>(LevelLooks().size()); ++level) {
        const LevelLook& look = LevelLooks()[static_cast<size_t>(level)];
        for (int variant = 0; variant < static_cast<int>(look.buildingColors.size()); ++variant)
            AddTemplate(world, BuildingTemplateName(level, variant), "Building" + std::to_string(static_cast<int>(look.style)),
                        [w, &look, variant](GameObject& root) { BuildBuilding(*w, root, look, variant); });
        for (int variant = 0; variant < kStraightVariants; ++variant)
            AddTemplate(world, StraightTemplateName(level, variant), "Straight" + std::to_string(variant),
                        [w, level, variant](GameObject& root) {
                kStraightBuilders[variant](*w, root, level);
                // Only non-turning chunks carry an obstacle slot and a pickup row.
                AddChunkHazardSlots(root);
            });
        for (const TurnKind& kind : kTurnKindList)
            AddTemplate(world, TurnTemplateName(level, kind.name), std::string("Turn") + kind.name,
                        [w, level, &kind](GameObject& root) {
                BuildTurn(*w, root, level, kind);
            });
    }
}

}  // namespace qv
