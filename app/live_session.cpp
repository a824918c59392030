/*
 * Maps the parsed options onto the setup a session is built from, then attaches the features that
 * follow that session. main() uses the two halves apart: the setup goes into BuildSession, and the
 * observers are registered once the front end has opened and before the loop runs. The headless
 * flag picks the default scene, the kind of services, the frame timing and the log output.
 */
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

SessionSetup LiveSessionSetup(const Options& options, const std::filesystem::path& saveDir,
                            const std::string& dailyDate) {
    SessionSetup setup;
    setup.seed = options.seed;
    setup.scene = !options.scene.empty()  ? options.scene
                 : options.headless      ? std::string(scene_name::kGamePlay)
                                         : std::string(scene_name::kStartUp);
    // An optional: without --character it is passed on unset, not as character 0.
    setup.character = options.character;
    setup.speedAssist = options.speedAssist;
    setup.services.form = options.headless ? ServiceForm::Scripted : ServiceForm::Desktop;
    setup.services.ads = options.ads;
    setup.services.purchases = options.purchases;
    setup.saveDir = saveDir;
    setup.clockStartTicks = DeviceClock::SystemNowTicks();
    setup.dailyDate = dailyDate;
    setup.fixedFrames = options.headless;
    setup.fps = options.fps;
    // Headless runs keep the game's chatter off stderr but show every warning and error.
    setup.echo = options.headless ? LogEcho::WarningsAndErrors : LogEcho::Everything;
    setup.record = true;
    return setup;
}

void ObserveLiveSession(Session& session, const Options& options, const std::filesystem::path& saveDir) {
    // The session takes the observer and hands back a reference to it. The verifier below is given
    // that address, so the replays have to be registered first.
    RunReplays& replays = session.Observe(std::make_unique<RunReplays>(session, saveDir));
    if (!options.headless)
        session.Observe(std::make_unique<ScoreVerifier>(saveDir, MakeBackgroundWorker(), &replays));
    session.Observe(std::make_unique<DailyGhost>(saveDir, MakeBackgroundWorker(), options.headless));
    session.Observe(std::make_unique<DailyBestKeeper>(session, saveDir));
}

}  // namespace qv
