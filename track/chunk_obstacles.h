#pragma once
// On every non-turning chunk: places one obstacle (or the boss robot), shows
// or hides the chunk's row of four pickups and, under hover, puts a coin
// group in the air. Called only by the chunk's start-up.

#include <memory>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class ChunkObstacles : public Behaviour {
public:
    struct ObstacleGroup {
        std::vector<std::string> obstacles;  // template names
    };
    // What a chunk may place. Every chunk of a run has the same, so content
    // makes it once and the chunks share it rather than copy its names.
    struct Choices {
        // Coin-group templates placed in the air while the hover is on.
        std::vector<std::string> coinGroups;
        // Index 0 while the run score is at most 1000, index 1 above.
        std::vector<ObstacleGroup> obstacleGroups;
        // Template of one pickup (a PickUp at its root).
        std::string pickupTemplate;
    };

    // The templates to choose from; nothing is placed without them.
    std::shared_ptr<const Choices> choices;
    // The obstacle or boss standing on this chunk, or empty.
    Ref<GameObject> currentObstacle;
    // The chunk's pickups, made at creation.
    std::vector<Ref<GameObject>> pickUps;
    // Group used for the last obstacle.
    int obstacleGroupNo = 0;

    // Creation: makes the four pickups as children of the chunk.
    void OnCreate() override;

    // Places an obstacle from the group the score selects, or the boss robot when boss is true.
    void GenerateObstacles(bool boss);
    // Lays out the row: four pickups in one lane, 2 units apart, on the ground or raised.
    void SpawnPickUps();
    // Hides the row.
    void DontSpawnPickUps();
    // Places one coin group in the air above a random lane.
    void SpawnHoverPickups();

    static constexpr int kPickupsPerChunk = 4;
    static constexpr float kLaneOffset = 2.5f;
    static constexpr float kObstacleHeight = 0.55f;
    static constexpr float kRaisedPickupHeight = 1.9f;
    static constexpr float kHoverCoinHeight = 3.55f;
};

}  // namespace qv
