/*
 * Fills a chunk with its pickups, an obstacle or boss, and airborne coins, all created from
 * template names as children of the chunk and then moved in its local space. The pickup row is
 * built once at creation and afterwards only moved, shown or hidden, while obstacles are created
 * on demand and replaced. Random choices draw from the world's shared sequence, so adding or
 * reordering draws changes what a given seed produces.
 */
#include "track/chunk_obstacles.h"

#include "common/object_names.h"
#include "common/play_score.h"
#include "pickups/pick_up.h"
#include "platform/required.h"
#include "platform/world.h"
#include "track/obstacle_handler.h"

namespace qv {

namespace {
constexpr float kSecondGroupScore = 1000;
constexpr int kRowLength = 10;  // the row's share of the chunk, split in whole units

bool NameHas(const GameObject& object, std::string_view part) {
    return object.name().find(part) != std::string::npos;
}

// Creates a template as a child of the chunk, at the chunk's own placement.
GameObject& CreateOnChunk(World& world, const std::string& templateName, GameObject& chunk) {
    const Transform& t = chunk.transform();
    return world.Create(templateName, t.position(), t.rotation(), &chunk);
}
}  // namespace

// Without choices the row stays empty, and the methods that walk it then do nothing.
void ChunkObstacles::OnCreate() {
    pickUps.clear();
    if (!choices) return;
    pickUps.reserve(kPickupsPerChunk);
    for (int i = 0; i < kPickupsPerChunk; ++i)
        pickUps.emplace_back(CreateOnChunk(world(), choices->pickupTemplate, gameObject()));
}

void ChunkObstacles::GenerateObstacles(bool boss) {
    // The old obstacle goes first, so each early return below leaves the chunk without one.
    if (currentObstacle) world().Destroy(*currentObstacle);
    currentObstacle.reset();

    ObstacleHandler* handler = ObstacleHandler::instance(world()).get();
    if (boss) {
        // The boss needs the handler for its template; without one there is nothing to place.
        if (!handler) return;
        // Clears the pending request so the next chunk does not place a second boss; the boss
        // argument is a copy and is unaffected.
        handler->spawnBoss = false;
        GameObject& robot = CreateOnChunk(world(), handler->bossRobot, gameObject());
        currentObstacle = robot;
        robot.transform().Rotate({0, 180, 0});
        robot.transform().SetLocalPosition({0, 0, 0});
        ++handler->bossesPlaced;
        return;
    }

    const PlayScore* playScore = Required(*this, PlayScore::instance(world()), "PlayScore (the run's score)");
    float score = playScore ? playScore->score : 0.0f;
    obstacleGroupNo = score > kSecondGroupScore ? 1 : 0;
    // A score of exactly 1000 still uses group 0; at 1001 with only one group listed, index 1 is
    // out of range and nothing is placed.
    if (!choices || obstacleGroupNo >= static_cast<int>(choices->obstacleGroups.size())) return;
    const auto& group = choices->obstacleGroups[static_cast<size_t>(obstacleGroupNo)].obstacles;
    if (group.empty()) return;
    int pick = world().random().IntInclusive(0, static_cast<int>(group.size()) - 1);
    GameObject& obstacle = CreateOnChunk(world(), group[static_cast<size_t>(pick)], gameObject());
    currentObstacle = obstacle;

    float offset = 0;
    // Wide obstacles stay centred and use no lane draw; others stand 2.5 to either side.
    if (!NameHas(obstacle, object_name::kWideMark)) offset = world().random().Value01() > 0.5f ? kLaneOffset : -kLaneOffset;
    obstacle.transform().Rotate({0, NameHas(obstacle, object_name::kLazerBotMark) ? 90.0f : 180.0f, 0});
    obstacle.transform().SetLocalPosition({offset, kObstacleHeight, 0});
    if (handler) ++handler->obstaclesPlaced;
}

void ChunkObstacles::SpawnPickUps() {
    float r1 = world().random().Value01();
    float r2 = world().random().Value01();
    float offset = r1 < 0.5f ? -kLaneOffset : kLaneOffset;
    float height = r2 < 0.2f ? kRaisedPickupHeight : 0.0f;
    float z = 0;
    // Whole-unit division: 10 / 4 gives 2, so four pickups stand at z 0, 2, 4 and 6. The empty
    // check avoids dividing by zero.
    int step = pickUps.empty() ? 0 : kRowLength / static_cast<int>(pickUps.size());
    for (auto& pickup : pickUps) {
        // An empty handle is skipped without advancing z, so the row closes up with no gap.
        if (!pickup) continue;
        pickup->SetActive(false);
        pickup->transform().SetLocalPosition({offset, height, z});
        pickup->SetActive(true);
        if (auto* p = pickup->GetComponent<PickUp>()) p->OnObjectSpawn();
        z += static_cast<float>(step);
    }
}

void ChunkObstacles::DontSpawnPickUps() {
    for (auto& pickup : pickUps)
        if (pickup) pickup->SetActive(false);
}

void ChunkObstacles::SpawnHoverPickups() {
    if (!choices || choices->coinGroups.empty()) return;
    const std::vector<std::string>& coinGroups = choices->coinGroups;
    float r = world().random().Value01();
    // The upper bound is size - 1, which relies on the empty check above.
    int pick = world().random().IntInclusive(0, static_cast<int>(coinGroups.size()) - 1);
    GameObject& group = CreateOnChunk(world(), coinGroups[static_cast<size_t>(pick)], gameObject());
    group.transform().SetLocalPosition({r < 0.5f ? -kLaneOffset : kLaneOffset, kHoverCoinHeight, 0});
}

}  // namespace qv
