/*
 * Draws the random gap to the next obstacle from two bounds that shrink as the run goes on. City
 * changes lower the bounds, and the after-frame step then limits or replaces them. A gap already
 * drawn stays as it is until ResetCounter() draws again.
 */
#include "track/obstacle_handler.h"

#include <algorithm>

#include "common/play_score.h"
#include "platform/required.h"
#include "platform/world.h"

namespace qv {

namespace {
constexpr int kFirstSpacingMin = 12;
constexpr int kFirstSpacingMax = 19;
constexpr int kStartMin = 6;
constexpr int kStartMax = 10;
constexpr float kFastScore = 3000;
constexpr int kFastMin = 5;
constexpr int kFastMax = 7;
}  // namespace

void ObstacleHandler::OnCreate() {
    InstancesOf(world()).Set<ObstacleHandler>(this);
    timeToNextObs = world().random().IntInclusive(kFirstSpacingMin, kFirstSpacingMax);
}

void ObstacleHandler::OnAfterFrame() {
    // The differing floors leave a value to draw after many city changes: 3 and 4 give 3.
    nextObMin = std::clamp(nextObMin, 3, 100);
    nextObMax = std::clamp(nextObMax, 4, 100);
    const PlayScore* playScore = Required(*this, PlayScore::instance(world()), "PlayScore (the run's score)");
    if (playScore && playScore->score > kFastScore) {
        nextObMin = kFastMin;
        nextObMax = kFastMax;
    }
}

void ObstacleHandler::ResetSelf() {
    nextObMin = kStartMin;
    nextObMax = kStartMax;
}

void ObstacleHandler::ResetCounter() {
    timeToNextObs = world().random().IntInclusive(nextObMin, nextObMax - 1);
    counter = 0;
}

void ObstacleHandler::CityChanged() {
    spawnBoss = true;
    nextObMin -= 1;
    nextObMax -= 1;
}

}  // namespace qv
