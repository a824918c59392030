/*
 * Updates the distance maximum and path hash on frames where a runner exists, and adds a
 * FinishedRun when a newly shown panel differs from the last one counted.
 */
#include "session/run_figures.h"

#include <algorithm>
#include <cstring>

#include "common/play_score.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "screens/game_over_ui.h"

namespace qv {

void WatchFrame(const World& world, RunFigures& figures) {
    if (const PlayerMovement* runner = PlayerMovement::instance(world).get()) {
        const Vec3 position = runner->transform().position();
        figures.maxDistanceFromOrigin = std::max(figures.maxDistanceFromOrigin, Length(position));
        const float parts[3] = {position.x, position.y, position.z};
        unsigned char bytes[sizeof parts];
        std::memcpy(bytes, parts, sizeof parts);
        // Hashes the floats' exact bits, wrapping modulo 2^64; each step builds on the last, so
        // the order of positions counts too.
        for (unsigned char byte : bytes) figures.pathHash = (figures.pathHash ^ byte) * 1099511628211ull;
    }
    // A game-over panel not seen before ends a run: what it showed, and whether the run was revived.
    GameOverUI* panel = GameOverUI::instance(world).get();
    // A panel that stays up for 100 frames adds one run, not 100.
    if (!panel || !panel->gameOverShown() || figures.gameOverSeen == panel) return;
    figures.gameOverSeen = panel;
    FinishedRun run;
    // Without a PlayScore the run still counts, with score and coins 0.
    if (const PlayScore* score = PlayScore::instance(world).get()) {
        run.score = static_cast<double>(score->score);
        run.coins = score->coinsCollected;
    }
    run.revived = !panel->firstDeath;
    figures.runs.push_back(run);
}

}  // namespace qv
