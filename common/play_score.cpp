#include "common/play_score.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

namespace {

std::string WholeNumber(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", value);
    return buffer;
}

}  // namespace

void PlayScore::OnStart() { InstancesOf(world()).Set<PlayScore>(this); }

void PlayScore::OnFixedStep() {
    if (!alive) return;
    score += kPointsPerSecond * world().time().deltaTime();
    if (scoreText) scoreText->text = WholeNumber(score);
    if (coinsText) coinsText->text = std::to_string(coinsCollected);
}

void PlayScore::SubmitScore() {
    // Default rounding mode is to nearest, ties to even.
    score = static_cast<float>(std::nearbyint(static_cast<double>(score) * 100.0) / 100.0);
    Store& store = world().store();
    if (store.GetFloat(key::kHighScore) < score) store.SetFloat(key::kHighScore, score);
}

}  // namespace qv
