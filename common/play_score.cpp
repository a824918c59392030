#include "common/play_score.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv {

namespace {

// Rounded as printf's "%.0f" rounds (to nearest, ties to even), without its format parsing:
// the score is written every physics step. A score from 0.5 up to 2^53 rounds to a whole
// number that a 64-bit integer holds exactly; the rest goes the long way.
std::string WholeNumber(double value) {
    if (value >= 0.5 && value < 9007199254740992.0) return std::to_string(static_cast<long long>(std::nearbyint(value)));
    char buffer[400];  // room for the largest double in full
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

// Changes score itself: 12.346 becomes 12.35 before the comparison.
void PlayScore::SubmitScore() {
    // Default rounding mode is to nearest, ties to even.
    score = static_cast<float>(std::nearbyint(static_cast<double>(score) * 100.0) / 100.0);
    Store& store = world().store();
    if (store.GetFloat(key::kHighScore) < score) store.SetFloat(key::kHighScore, score);
}

}  // namespace qv
