#include "app/live_session.h"

#include <memory>

#include "app/options.h"
#include "common/scene_names.h"
#include "daily/daily_best_keeper.h"
#include "daily/daily_ghost.h"
#include "platform/clock.h"
#include "replays/run_replays.h"
#include "replays/score_verifier.h"
#include "session/background_work.h"
#include "session/session.h"

namespace qv {

SessionSpec LiveSessionSpec(const Options& options, const std::filesystem::path& saveDir,
                            const std::string& dailyDate) {
    SessionSpec spec;
    spec.seed = options.seed;
    spec.scene = !options.scene.empty()  ? options.scene
                 : options.headless      ? std::string(scene_name::kGamePlay)
                                         : std::string(scene_name::kStartUp);
    spec.character = options.character;
    spec.services.form = options.headless ? ServiceForm::Scripted : ServiceForm::Desktop;
    spec.services.ads = options.ads;
    spec.services.purchases = options.purchases;
    spec.saveDir = saveDir;
    spec.clockStartTicks = DeviceClock::SystemNowTicks();
    spec.dailyDate = dailyDate;
    spec.fixedFrames = options.headless;
    spec.fps = options.fps;
    // Headless runs keep the game's chatter off stderr but show every warning and error.
    spec.echo = options.headless ? LogEcho::WarningsAndErrors : LogEcho::Everything;
    spec.record = true;
    return spec;
}

void ObserveLiveSession(Session& session, const Options& options, const std::filesystem::path& saveDir) {
    RunReplays& replays = session.Observe(std::make_unique<RunReplays>(session, saveDir));
    if (!options.headless)
        session.Observe(std::make_unique<ScoreVerifier>(saveDir, MakeBackgroundWorker(), &replays));
    session.Observe(std::make_unique<DailyGhost>(saveDir, MakeBackgroundWorker(), options.headless));
    session.Observe(std::make_unique<DailyBestKeeper>(session, saveDir));
}

}  // namespace qv
