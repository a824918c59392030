// Obstacle templates and the boss robot. Every obstacle stands with its
// origin on the road top in the middle of its lane (or of the road, "_Wide");
// shapes are symmetric, so the turn the placer gives them does not matter.
// Heights above the road are chosen against the runner's capsule: running it
// spans 0..2, jumping 2..4, sliding 0..0.8.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/access/colour_palette.h"
#include "common/tags.h"
#include "common/template_names.h"
#include "content/hazards/enemies.h"
#include "content/hazards/hazards.h"
#include "content/hazards/obstacles.h"
#include "content/hazards/shapes.h"
#include "platform/world.h"

namespace qv {

namespace {
constexpr float kLaneWidth = 2.2f;    // a lane obstacle: the runner's 0.9 plus room, never the next lane
constexpr float kRoadWidth = 9.0f;    // a wide obstacle covers both lanes with the runner's radius to spare
constexpr float kDepth = 0.6f;
constexpr float kLowTop = 1.1f;       // under the jumping capsule, over the sliding one
constexpr float kHighBottom = 1.3f;   // over the sliding capsule, under the running one's top
constexpr float kTallTop = 4.6f;      // over the jumping capsule
constexpr float kStatHeight = 5.0f;

// Each kind of obstacle has its own colour and its own mark, so neither alone must tell a
// jump from a slide from a lane change.
constexpr Color kJumpColor = RoleColour(ColourRole::JumpHazard);
constexpr Color kSlideColor = RoleColour(ColourRole::SlideHazard);
constexpr Color kMarkColor = RoleColour(ColourRole::HazardMark);
constexpr Color kBotColor = RoleColour(ColourRole::LaneHazard);
constexpr Color kLaserColor = RoleColour(ColourRole::Laser);
constexpr Color kBossColor = RoleColour(ColourRole::Boss);

// Hazard stripes a quarter metre wide, whatever the bar's width: slide under.
void PaintStripes(MeshRenderer& mesh, float width) {
    constexpr float kStripePair = 0.5f;
    mesh.pattern = SurfacePattern::Stripes;
    mesh.patternColor = kMarkColor;
    mesh.textureScale = {std::max(1.0f, std::round(width / kStripePair)), 1};
}

// A row of upward chevrons, each as wide as the board is high: jump over.
void PaintChevrons(MeshRenderer& mesh, float width, float height) {
    mesh.pattern = SurfacePattern::Chevrons;
    mesh.patternColor = kMarkColor;
    mesh.textureScale = {std::max(1.0f, std::round(width / height)), 1};
}

// The zone a jump or slide passes through, so passing it that way counts.
void AddStatZone(GameObject& root, float width, float depth) {
    AddZone(root, "Stat", tag::kStat, {0, kStatHeight / 2, 0}, {width, kStatHeight, depth});
}

void BuildLowBarrier(GameObject& root, float width) {
    // The looks hang under the hit zone, so a smashed obstacle disappears with it.
    GameObject& hit = AddZone(root, "Hit", tag::kEnemy, {0, kLowTop / 2, 0}, {width, kLowTop, kDepth});
    auto& board = *AddBlock(hit, "Board", {}, {width, kLowTop, kDepth}, kJumpColor).GetComponent<MeshRenderer>();
    PaintChevrons(board, width, kLowTop);
    AddStatZone(root, width, kDepth);
}

void BuildHighBarrier(GameObject& root, float width) {
    float barHeight = kTallTop - kHighBottom;
    GameObject& hit = AddZone(root, "Hit", tag::kEnemy, {0, kHighBottom + barHeight / 2, 0}, {width, barHeight, kDepth});
    auto& bar = *AddBlock(hit, "Bar", {}, {width, barHeight, kDepth}, kSlideColor).GetComponent<MeshRenderer>();
    PaintStripes(bar, width);
    // The posts stand outside the runner's path; they are looks only.
    for (float side : {-1.0f, 1.0f})
        AddBlock(root, side < 0 ? "PostL" : "PostR", {side * (width / 2 + 0.1f), kHighBottom / 2, 0},
                 {0.2f, kHighBottom, 0.2f}, kMarkColor);
    AddStatZone(root, width, kDepth);
}

// A robot that fills its lane to above a jump: only a lane change passes it.
void BuildLazerBot(GameObject& root) {
    GameObject& hit = AddZone(root, "Hit", tag::kEnemy, {0, kTallTop / 2, 0}, {kLaneWidth, kTallTop, kLaneWidth});
    const float base = -kTallTop / 2;  // the zone's centre is half its height up
    // A crossed block: there is no way over or under, only round it.
    PaintCross(*AddBlock(hit, "Body", {0, base + 1.6f, 0}, {kLaneWidth, 3.2f, kLaneWidth}, kBotColor)
                    .GetComponent<MeshRenderer>(),
               kMarkColor);
    AddBlock(hit, "Head", {0, base + 3.9f, 0}, {1.4f, 1.4f, 1.4f}, kBotColor, MeshShape::Sphere);
    GameObject& eye =
        AddBlock(hit, "Lazer", {0, base + 3.9f, 0}, {1.6f, 0.25f, 1.6f}, kLaserColor, MeshShape::Cylinder);
    eye.GetComponent<MeshRenderer>()->unlit = true;
    AddStatZone(root, kLaneWidth, kLaneWidth);
}

// Placed at the chunk's origin (not on the road top): its legs stand beside
// the road and its laser fence across it must be jumped.
void BuildBossRobot(GameObject& root) {
    constexpr float road = 0.55f;
    constexpr float legX = 4.6f;
    for (float side : {-1.0f, 1.0f}) {
        const std::string leg = side < 0 ? "LegL" : "LegR";
        GameObject& hit = AddZone(root, leg + "Hit", tag::kEnemy, {side * legX, road + 3, 0}, {0.8f, 6, 1.0f});
        AddBlock(hit, leg, {}, {0.8f, 6, 1.0f}, kBossColor);
    }
    AddBlock(root, "Torso", {0, road + 7.5f, 0}, {10.0f, 3.0f, 2.5f}, kBossColor);
    AddBlock(root, "Head", {0, road + 9.8f, 0}, {2.4f, 1.6f, 2.0f}, kBotColor);
    GameObject& hit = AddZone(root, "FenceHit", tag::kEnemy, {0, road + 0.5f, 0}, {8.4f, 1.0f, 0.6f});
    AddBlock(hit, "LaserFence", {}, {8.4f, 1.0f, 0.3f}, kLaserColor).GetComponent<MeshRenderer>()->unlit = true;
    AddZone(root, "Stat", tag::kStat, {0, road + kStatHeight / 2, 0}, {8.4f, kStatHeight, 0.6f});
}
}  // namespace

const std::vector<std::vector<ObstacleEntry>>& HazardObstacleGroups() {
    static const std::vector<std::vector<ObstacleEntry>> kGroups = {
        {
            {std::string(template_name::kBarrierLow), PassMove::Jump},
            {std::string(template_name::kBarrierHigh), PassMove::Slide},
            {std::string(template_name::kLazerBot), PassMove::LaneChange},
            {std::string(template_name::kBarrierLowWide), PassMove::Jump},
        },
        {
            {std::string(template_name::kBarrierLowWide), PassMove::Jump},
            {std::string(template_name::kBarrierHighWide), PassMove::Slide},
            {std::string(template_name::kBarrierHigh), PassMove::Slide},
            {std::string(template_name::kLazerBot), PassMove::LaneChange},
            {std::string(template_name::kMissileLauncher), PassMove::LaneChange},
            {std::string(template_name::kRunnerEnemy), PassMove::LaneChange},
        },
    };
    return kGroups;
}

void AddObstacleTemplates(World& world) {
    // One of them starts up with nearly every chunk: kept whole. A lane and a wide barrier
    // differ only in sizes, so each pair has one shape.
    auto& t = world.templates();
    t.Add({std::string(template_name::kBarrierLow), [](GameObject& r) { BuildLowBarrier(r, kLaneWidth); }, "LowBarrier"});
    t.Add({std::string(template_name::kBarrierLowWide), [](GameObject& r) { BuildLowBarrier(r, kRoadWidth); }, "LowBarrier"});
    t.Add({std::string(template_name::kBarrierHigh), [](GameObject& r) { BuildHighBarrier(r, kLaneWidth); }, "HighBarrier"});
    t.Add({std::string(template_name::kBarrierHighWide), [](GameObject& r) { BuildHighBarrier(r, kRoadWidth); }, "HighBarrier"});
    t.Add({std::string(template_name::kLazerBot), BuildLazerBot, "LazerBot"});
    t.Add({std::string(template_name::kBossRobot), BuildBossRobot, "BossRobot"});
}

}  // namespace qv
