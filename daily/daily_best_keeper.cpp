/*
 * Compares the session's run counts after each frame with those seen last, to note where a daily
 * run starts and to offer the recording as the day's best when it ends.
 */
#include "daily/daily_best_keeper.h"

#include "common/daily_run.h"
#include "daily/daily_best.h"
#include "platform/world.h"
#include "replays/replay_recording.h"
#include "session/session.h"

namespace qv {

DailyBestKeeper::DailyBestKeeper(Session& session, std::filesystem::path saveDir)
    : saveDir_(std::move(saveDir)), startHeader_(ReplayStartHeader(session)) {}

void DailyBestKeeper::AfterFrame(Session& session) {
    World& world = session.world();
    const RunFigures& figures = session.figures();
    const bool gameOver = figures.runs.size() > gameOversSeen_;
    // Updated before the early returns, so a game over outside a daily run is not taken for a
    // daily one later.
    gameOversSeen_ = figures.runs.size();
    const DailyRun* daily = DailyRun::Current(world);
    if (!daily) return;
    // The frame just run is the first of a daily run built in it (or before the loop).
    if (daily->runsBegun != dailyRunsSeen_) {
        dailyRunsSeen_ = daily->runsBegun;
        // The count includes the frame just recorded: with 120 frames the run began at index 119.
        dailyStartFrame_ = session.recorder()->frames() - 1;
    }
    if (!gameOver) return;
    std::string error;
    if (!KeepDailyBestIfBeaten(world, figures, *session.recorder(), startHeader_, saveDir_, daily->date,
                               dailyStartFrame_, error) &&
        !error.empty())
        world.log().Warning("daily best not saved: " + error);
}

}  // namespace qv
