#pragma once
// Paces the obstacles of a run: counts the non-turning chunks that start up
// and lets an obstacle (or, once armed by a city change, the boss robot)
// stand on a chunk each time the count reaches a random spacing.

#include <string>

#include "platform/instances.h"
#include "platform/object.h"
#include "platform/ref.h"

namespace qv {

class ObstacleHandler : public Behaviour {
public:
    static const Ref<ObstacleHandler>& instance(const World& world) { return InstancesOf(world).Get<ObstacleHandler>(); }

    // Spacing bounds: lower inclusive, upper exclusive. City changes narrow them.
    int nextObMin = 6;
    int nextObMax = 10;
    // Non-turning chunks started since the last obstacle; a turning chunk
    // chosen by the generator lowers it by 3, so it can be negative.
    int counter = 0;
    // Current spacing: a non-turning chunk starting with counter >= it gets the obstacle.
    int timeToNextObs = 0;
    // The next obstacle placed is the boss robot.
    bool spawnBoss = false;
    // Template name of the boss robot.
    std::string bossRobot;

    // Tallies for the run report (not read by the game).
    int obstaclesPlaced = 0;
    int bossesPlaced = 0;

    // Creation: registers the instance; the first spacing is 12 to 19.
    void OnCreate() override;
    // After every per-frame handler: clamps the bounds; above 3000 points they are fixed at 5..7.
    void OnAfterFrame() override;

    // Spacing back to its start bounds (6..10); called by the generator at its start-up.
    void ResetSelf();
    // New spacing from the bounds and the count back to 0; called right after an obstacle.
    void ResetCounter();
    // A city change: arms the boss and narrows both bounds by one.
    void CityChanged();
};

}  // namespace qv
