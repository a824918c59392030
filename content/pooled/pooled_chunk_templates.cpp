// The pooled run's chunks. Straight chunks are the first level's streets
// that lay their pickup row anew each time they come round;
// the turning chunk is one junction with three variants (both ways, left
// only, right only) that TurnChunk picks from at every hand-out. Its exits
// are named "Exit_LEFT" and "Exit_RIGHT" and turned by -90 and +90 degrees,
// as the spawner reads them, and it presets none: the chain waits at the
// junction until the runner turns.
#include <string>

#include "content/track/level_sets.h"
#include "content/pooled/pooled_run_scene.h"
#include "content/primitives.h"
#include "content/tuning.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "track/chunk_info.h"
#include "track/pooled_chunk.h"
#include "track/turn_chunk.h"

namespace qv {

namespace {

using tuning::kChunkLength;
using tuning::kRoadHalfWidth;
using tuning::kRoadSurface;

constexpr float kHalfLength = kChunkLength / 2;
constexpr float kRoadThickness = 0.5f;
constexpr float kZoneHeight = 3;
constexpr float kBlockDepth = 6;
constexpr float kBlockHeight = 9;
constexpr float kBuildingLine = kRoadHalfWidth + 5.5f;

void AddClosingBlock(World& world, GameObject& parent, const LevelLook& look, const std::string& name,
                     const Vec3& center, const Vec3& size) {
    GameObject& block = world.CreateObject(name, &parent);
    block.SetTag("Building");
    block.transform().SetLocalPosition(center);
    auto& collider = block.AddComponent<BoxCollider>();
    collider.size = size;
    collider.center = {0, size.y / 2, 0};
    GameObject& facade = AddMesh(world, block, "Facade", MeshShape::Box, {0, size.y / 2, 0}, size,
                                 look.buildingColors.front());
    SetWindowGrid(facade, size.x > size.z ? size.x : size.z, size.y, look.accent);
}

struct TurnVariant {
    const char* name;
    const char* zoneTag;
    bool leftOpen, rightOpen;
};
constexpr TurnVariant kTurnVariants[] = {
    {"Both", "TurnZone", true, true},
    {"Left", "LTurn", true, false},
    {"Right", "RTurn", false, true},
};

void BuildTurnVariant(World& world, GameObject& root, const LevelLook& look, const TurnVariant& variant) {
    GameObject& turn = world.CreateObject(variant.name, &root);
    GameObject& zone = world.CreateObject(variant.zoneTag, &turn);
    zone.SetTag(variant.zoneTag);
    zone.transform().SetLocalPosition({0, kRoadSurface + kZoneHeight / 2, kHalfLength});
    zone.AddComponent<BoxCollider>().size = {2 * kRoadHalfWidth, kZoneHeight, kChunkLength - 1};
    if (!variant.leftOpen)
        AddClosingBlock(world, turn, look, "ClosedLeft", {-(kRoadHalfWidth + 0.5f + kBlockDepth / 2), 0, kHalfLength},
                        {kBlockDepth, kBlockHeight, kChunkLength});
    if (!variant.rightOpen)
        AddClosingBlock(world, turn, look, "ClosedRight", {kRoadHalfWidth + 0.5f + kBlockDepth / 2, 0, kHalfLength},
                        {kBlockDepth, kBlockHeight, kChunkLength});
    for (float side : {-1.0f, 1.0f})
        if (side < 0 ? variant.leftOpen : variant.rightOpen)
            AddMesh(world, turn, side < 0 ? "ArrowLeft" : "ArrowRight", MeshShape::Box,
                    {side * 2.4f, kRoadSurface + 0.02f, kHalfLength}, {1.8f, 0.02f, 0.35f}, look.accent);
}

void BuildPooledTurn(World& world, GameObject& root) {
    const LevelLook& look = LevelLooks().front();
    auto& info = root.AddComponent<ChunkInfo>();
    info.turningChunk = true;
    info.forwardChunkEnd = AddMarker(world, root, "Exit_FORWARD", {0, 0, kChunkLength}, 0);
    info.leftChunkEnd = AddMarker(world, root, "Exit_LEFT", {-kRoadHalfWidth, 0, kHalfLength}, -90);
    info.rightChunkEnd = AddMarker(world, root, "Exit_RIGHT", {kRoadHalfWidth, 0, kHalfLength}, 90);

    AddMesh(world, root, "JunctionGround", MeshShape::Box, {0, 0.05f, kHalfLength}, {60, 0.1f, 60}, look.ground);
    AddMesh(world, root, "Junction", MeshShape::Box, {0, kRoadSurface - kRoadThickness / 2, kHalfLength},
            {2 * kRoadHalfWidth, kRoadThickness, kChunkLength}, look.road);
    AddClosingBlock(world, root, look, "ClosedAhead", {0, 0, kChunkLength + 0.5f + kBlockDepth / 2},
                    {2 * kBuildingLine + 6, kBlockHeight, kBlockDepth});

    auto& turns = root.AddComponent<TurnChunk>();
    for (const TurnVariant& variant : kTurnVariants) {
        BuildTurnVariant(world, root, look, variant);
        turns.turns.emplace_back(*root.Find(variant.name));
    }
}

}  // namespace

void RegisterPooledChunkTemplates(World& world) {
    if (world.templates().Find(kPooledStraightTemplate)) return;
    World* w = &world;
    // Each of the pool's straight chunks is one of the first level's street kinds, drawn when it is made.
    world.templates().Add(Template{kPooledStraightTemplate, [w](GameObject& root) {
                                       const int kind = w->random().IntInclusive(0, kStraightVariants - 1);
                                       const std::string street = StraightTemplateName(0, kind);
                                       if (const Template* from = w->templates().Find(street)) from->build(root);
                                       root.AddComponent<PooledChunk>();
                                   }});
    world.templates().Add(Template{kPooledTurnTemplate, [w](GameObject& root) { BuildPooledTurn(*w, root); }});
}

}  // namespace qv
