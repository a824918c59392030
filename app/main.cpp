// quorvane: the game. Window mode by default; --headless runs the same game with a fixed frame
// time and prints a JSON report. main() parses the command line, builds the session, picks a
// front end and runs the loop; features follow the session as observers (live_session.h).

#include <chrono>
#include <future>
#include <iostream>
#include <memory>

#include "app/autopilot.h"
#include "app/front_ends.h"
#include "app/headless.h"
#include "app/live_session.h"
#include "app/options.h"
#include "app/replay_commands.h"
#include "app/replay_watch.h"
#include "common/daily_seed.h"
#include "platform/clock.h"
#include "platform/front_end.h"
#include "platform/input_script.h"
#include "platform/startup_trace.h"
#include "platform/stop_signals.h"
#include "platform/store.h"
#include "session/session.h"

#ifdef QV_WINDOW
#include "frontend/gl_driver_preload.h"
#include "frontend/window_frontend.h"
#define QV_HAS_WINDOW 1
#endif

int main(int argc, char** argv) {
    qv::StartupTrace trace = qv::StartupTrace::FromEnvironment();
    qv::Options options;
    std::string error;
    if (!qv::ParseOptions(argc, argv, options, error)) {
        std::cerr << "quorvane: " << error << "\n" << qv::UsageText();
        return 2;
    }
    if (options.showHelp) {
        std::cout << qv::UsageText();
        return 0;
    }

#ifdef QV_HAS_WINDOW
    // Declared first, so that it goes last: the loading thread is joined at any return.
    qv::GlDriverPreload driverPreload;
    if (!options.headless) driverPreload.Start();
#endif
    const std::string dailyDate = options.daily ? qv::TodayUtc(qv::DeviceClock()) : std::string();
    if (options.daily) options.seed = qv::DailySeed(dailyDate);
    // A window's world is made on a second core while the display is reached, each a few tens
    // of milliseconds of the launch; a headless run makes it on its one thread when asked for.
    const bool needsWorld = options.replayFile.empty() && !options.verifyScores;
    const qv::LogEcho echo = options.headless ? qv::LogEcho::WarningsAndErrors : qv::LogEcho::Everything;
    // A headless run plays nothing: its effects are made by their lengths only.
    const qv::ClipSound sound = options.headless ? qv::ClipSound::LengthOnly : qv::ClipSound::Rendered;
    std::future<std::unique_ptr<qv::World>> worldMade =
        std::async(options.headless || !needsWorld ? std::launch::deferred : std::launch::async,
                   [seed = options.seed, echo, sound] { return qv::MakeSessionWorld(seed, echo, sound); });

#ifdef QV_HAS_WINDOW
    // Declared before the world and the window, so that it goes after them.
    qv::DisplayConnection display;
    if (!options.headless && !display.Open(error)) {
        std::cerr << "quorvane: no display found (" << error
                  << "); run headless instead: ./play --headless --autoplay --seconds 60\n";
        return 1;
    }
    trace.Mark("display checked");
#else
    if (!options.headless) {
        std::cerr << "quorvane: this build has no window mode; run headless: ./play --headless --seconds 60\n";
        return 1;
    }
#endif

    if (!options.replayFile.empty()) {
#ifdef QV_HAS_WINDOW
        if (!options.headless) return qv::WatchReplayCommand(options);
#endif
        return options.ghostPath ? qv::GhostPathCommand(options.replayFile) : qv::RunReplayCommand(options.replayFile);
    }
    // Verifying only reads the folder, so it runs beside a game that holds it and takes no lock.
    const std::filesystem::path saveDir = qv::ResolveSaveDir(options.saveDir);
    if (options.verifyScores) return qv::VerifyScoresCommand(saveDir, options.verifyJson);

    // Every option is checked before anything is written: a rejected command leaves no trace.
    if (!options.inputFile.empty() && !qv::CheckReadableFile(options.inputFile, error)) {
        std::cerr << "quorvane: --input " << error << "\n";
        return 2;
    }
    qv::InputScript script;
    if (!options.inputFile.empty() && !script.Load(options.inputFile, error)) {
        std::cerr << "quorvane: " << error << "\n";
        return 2;
    }
    trace.Mark("options checked");
    qv::SessionError failed;
    const std::unique_ptr<qv::Session> session =
        qv::BuildSession(qv::LiveSessionSetup(options, saveDir, dailyDate), worldMade.get(), failed);
    if (!session) {
        std::cerr << "quorvane: " << failed.message << "\n";
#ifdef QV_HAS_WINDOW
        // The box waits for a click, and SDL turns signals into events the box never reads:
        // this game holds nothing, so a signal simply ends it.
        qv::LetStopSignalsEnd();
        if (!options.headless && failed.exitCode == 3) qv::ShowStartError(failed.message);
#endif
        return failed.exitCode;
    }
    // From here on the game holds progress: a stop signal ends it as a quit does.
    qv::CatchStopSignals();
    qv::World& world = session->world();
    trace.Mark("first scene built");

    qv::Autopilot autopilot;
    if (options.autoplay) {
        autopilot.Attach(world, options.seed);
        autopilot.SetLoop({options.loseAfter, options.revive, options.watchLoss});
    }
#ifdef QV_HAS_WINDOW
    driverPreload.Wait();
    if (driverPreload.opened() > 0) trace.Mark("GL driver preloaded");
#endif
    std::unique_ptr<qv::FrontEnd> frontEnd = qv::OpenFrontEnd(world, options, trace, error);
    if (!frontEnd) {
        std::cerr << "quorvane: " << error << "\n";
        return 1;
    }
    session->FrontEndOpened();
    qv::ObserveLiveSession(*session, options, saveDir);

    qv::LoopSettings loop;
    loop.script = &script;
    if (options.autoplay) loop.player = [&autopilot] { autopilot.Think(); };
    loop.chores = qv::SongChores(world, options);
    // Whole game loops end at their last game over; --seconds, when given, still ends them sooner,
    // and without it a run that is never lost ends after an hour of game time each.
    constexpr double kLongestRunSeconds = 3600;
    const double seconds =
        options.runs > 0 && !options.secondsGiven ? kLongestRunSeconds * options.runs : options.seconds;
    if (options.headless || options.secondsGiven) loop.stopAtGameSeconds = seconds;
    // A paused game stops game time; the frame cap keeps a headless run finite.
    if (options.headless) loop.maxFrames = static_cast<long long>(seconds * options.fps * 4) + 10;
    loop.afterFrame = [&] {
        return qv::StopSignalCaught() != 0 ||
               (options.runs > 0 && static_cast<int>(session->figures().runs.size()) >= options.runs);
    };

    trace.Mark("loop ready");
    const auto start = std::chrono::steady_clock::now();
    const long long frames = session->Run(*frontEnd, loop);
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const int exitCode = frontEnd->Finish();
    frontEnd.reset();
    session->Finish();
    if (options.headless) qv::PrintHeadlessReport(world, options, frames, wallMs, session->figures());
    // Everything is saved; the exit status still says the game was stopped, as a shell expects.
    if (const int signal = qv::StopSignalCaught()) return 128 + signal;
    return exitCode;
}
