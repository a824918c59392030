// quorvane: the game. Window mode by default; --headless runs the same game
// with a fixed frame time and prints a JSON report.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <iostream>
#include <memory>

#include "app/autopilot.h"
#include "app/daily_best.h"
#include "app/daily_ghost.h"
#include "app/game_loop.h"
#include "app/headless.h"
#include "app/headless_front_end.h"
#include "app/options.h"
#include "app/replay_folder.h"
#include "app/replay_playback.h"
#include "app/replay_recording.h"
#include "app/replay_watch.h"
#include "app/run_replays.h"
#include "app/score_trust.h"
#include "app/score_verifier.h"
#include "common/daily_run.h"
#include "common/daily_seed.h"
#include "common/saved_keys.h"
#include "common/scene_names.h"
#include "content/progress/product_list_file.h"
#include "content/scenes/scenes.h"
#include "content/sounds/sound_synth.h"
#include "platform/front_end.h"
#include "platform/input_script.h"
#include "platform/save_folder_lock.h"
#include "platform/startup_trace.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/install_services.h"
#include "services/product_list.h"

#ifdef QV_WINDOW
#include "frontend/gl_driver_preload.h"
#include "frontend/window_frontend.h"
#define QV_HAS_WINDOW 1
#endif

namespace {

// The headless front end, or the window when this build has one.
std::unique_ptr<qv::FrontEnd> OpenFrontEnd(qv::World& world, const qv::Options& options, qv::StartupTrace& trace,
                                           std::string& error) {
    if (options.headless) {
        qv::Vec2 screen = world.input().screenSize();
        if (options.sizeGiven) screen = {static_cast<float>(options.width), static_cast<float>(options.height)};
        return std::make_unique<qv::HeadlessFrontEnd>(world, options.fps, screen);
    }
#ifdef QV_HAS_WINDOW
    qv::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.vsync = options.vsync;
    window.screenshotPath = options.screenshot;
    window.screenshotAt = options.screenshotAt;
    if (!options.screenshotWhen.empty()) {
        window.screenshotWhen = [&world, path = options.screenshotWhen] {
            const qv::GameObject* object = world.FindByPath(path);
            return object && object->activeInHierarchy();
        };
        window.runOnAfterScreenshot = options.secondsGiven;
    }
    window.maxFps = options.maxFps;
    window.frameTimesFile = options.frameTimesFile;
    window.autoplay = options.autoplay;
    window.startupTrace = &trace;
    // What went wrong with the saved progress is shown to the player, not only logged.
    for (const std::string& warning : world.store().warnings())
        window.notice += (window.notice.empty() ? "Saved progress: " : "; ") + warning;
    return qv::OpenWindow(world, window, error);
#else
    (void)trace;
    error = "this build has no window mode";
    return nullptr;
#endif
}

// The world with the game's build list and sounds; nothing is read from or written to disk yet.
std::unique_ptr<qv::World> MakeWorld(uint64_t seed, bool headless) {
    auto world = std::make_unique<qv::World>(seed);
    // Headless runs keep the game's chatter off stderr but show every warning and error.
    if (headless) world->log().SetEchoFrom(qv::LogLevel::Warning);
    else world->log().SetEcho(true);
    // A headless run plays nothing: its effects are made by their lengths only.
    qv::SetUpGame(*world, headless ? qv::ClipSound::LengthOnly : qv::ClipSound::Rendered);
    return world;
}

int FindScene(qv::World& world, const std::string& name) {
    for (int i = 0; i < world.sceneCount(); ++i)
        if (world.SceneName(i) == name) return i;
    return -1;
}

}  // namespace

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
    const bool needsWorld = options.replayFile.empty();
    std::future<std::unique_ptr<qv::World>> worldMade =
        std::async(options.headless || !needsWorld ? std::launch::deferred : std::launch::async,
                   [seed = options.seed, headless = options.headless] { return MakeWorld(seed, headless); });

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
    const std::unique_ptr<qv::World> worldOwner = worldMade.get();
    qv::World& world = *worldOwner;
    trace.Mark("world and game set up");
    std::string sceneName = options.scene.empty()
                                ? std::string(options.headless ? qv::scene_name::kGamePlay : qv::scene_name::kStartUp)
                                : options.scene;
    int scene = FindScene(world, sceneName);
    if (scene < 0) {
        std::cerr << "quorvane: no scene named \"" << sceneName << "\" (scenes: Home, GamePlay, StartUp, PooledRun)\n";
        return 2;
    }

    // Verifying only reads the folder, so it runs beside a game that holds it (the game's own
    // top-score panel asks it) and takes no lock.
    const std::filesystem::path saveDir = qv::ResolveSaveDir(options.saveDir);
    if (options.verifyScores) return qv::VerifyScoresCommand(saveDir, options.verifyJson);

    // One game per save folder: a second one would overwrite the first one's progress. Refused
    // rather than run read-only, so that no run is played whose progress is then thrown away.
    qv::SaveFolderLock saveLock = qv::SaveFolderLock::Acquire(saveDir);
    if (saveLock.heldElsewhere()) {
        const std::string who = saveLock.holderPid() > 0 ? "process " + std::to_string(saveLock.holderPid())
                                                         : "another process";
        const std::string message = "The saved progress in " + saveDir.string() + " is in use by another game (" +
                                    who + "); close that game first, or give this one its own folder with --save-dir";
        std::cerr << "quorvane: " << message << "\n";
#ifdef QV_HAS_WINDOW
        if (!options.headless) qv::ShowStartError(message);
#endif
        return 3;
    }
    if (!saveLock.error().empty()) world.log().Warning("saved progress folder not locked: " + saveLock.error());
    trace.Mark("save folder locked");
    world.OpenStore(saveDir / qv::Store::kFileName);
    // Before the session's header is taken: every replay of this save carries its identity.
    qv::EnsureSaveId(world.store());
    trace.Mark("store opened");
    if (options.character) world.store().SetInt(qv::key::kPlayerCharacter, *options.character);
    qv::ServiceSetup services;
    services.form = options.headless ? qv::ServiceForm::Scripted : qv::ServiceForm::Desktop;
    services.ads = options.ads;
    services.purchases = options.purchases;
    if (!qv::LoadProductList(qv::ProductListFile(), services.products, services.productListError))
        world.log().Error(services.productListError);
    qv::InstallServices(world, services);
    trace.Mark("services installed");
    // The session is recorded from its first scene on; its clock is a function of the recording.
    qv::InputRecorder recorder(options.headless ? 1.0 / options.fps : 0.0);
    const uint64_t clockStart = qv::DeviceClock::SystemNowTicks();
    nlohmann::json replayHeader = qv::ReplayStartHeader(world, options, sceneName, clockStart);
    if (!dailyDate.empty()) replayHeader["daily"] = dailyDate;
    qv::InstallReplayClock(world, clockStart, options.headless, recorder.elapsedMicrosCounter());
    qv::RestoreDailyStart(world, replayHeader);
    world.LoadSceneNow(scene);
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
    std::unique_ptr<qv::FrontEnd> frontEnd = OpenFrontEnd(world, options, trace, error);
    if (!frontEnd) {
        std::cerr << "quorvane: " << error << "\n";
        return 1;
    }
    // The front end set the screen and its own clock; the replay's clock stays in charge.
    qv::InstallReplayClock(world, clockStart, options.headless, recorder.elapsedMicrosCounter());
    const qv::Vec2 screen = world.input().screenSize();
    replayHeader["screen"] = {screen.x, screen.y};
    qv::LoopSettings loop;
    loop.script = &script;
    loop.recorder = &recorder;
    if (options.autoplay) loop.player = [&autopilot] { autopilot.Think(); };
    // Only a game with a sound output renders songs, and only once its first frame is on screen:
    // on two cores the rendering would take one from that frame. A song asked for earlier starts
    // when it is in.
    std::unique_ptr<qv::SongSynthesis> songs;
    bool songsIn = false;
    if (!options.headless) {
        loop.chores = [&, framesBegun = 0]() mutable {
            if (!songs) {
                if (framesBegun++ > 0) songs = std::make_unique<qv::SongSynthesis>(qv::GameSongs());
                return;
            }
            if (!songsIn) songsIn = songs->AddFinished(world.audio());
        };
    }
    // Whole game loops end at their last game over; --seconds, when given, still ends them sooner,
    // and without it a run that is never lost ends after an hour of game time each.
    constexpr double kLongestRunSeconds = 3600;
    const double seconds =
        options.runs > 0 && !options.secondsGiven ? kLongestRunSeconds * options.runs : options.seconds;
    if (options.headless || options.secondsGiven) loop.stopAtGameSeconds = seconds;
    // A paused game stops game time; the frame cap keeps a headless run finite.
    if (options.headless) loop.maxFrames = static_cast<long long>(seconds * options.fps * 4) + 10;

    qv::RunFigures figures;
    qv::RunReplays runReplays(world, recorder, replayHeader, saveDir);
    // The window's top-score panel marks the entries whose replays verify; a headless run
    // shows no panel to a player and starts no check.
    std::unique_ptr<qv::ScoreVerifier> verifier;
    if (!options.headless) verifier = std::make_unique<qv::ScoreVerifier>("/proc/self/exe", saveDir);
    size_t replaysWritten = 0;
    qv::DailyGhost ghost;
    int dailyRunsSeen = 0;
    int64_t dailyStartFrame = 0;
    loop.afterFrame = [&] {
        const size_t runsBefore = figures.runs.size();
        qv::WatchFrame(world, figures);
        runReplays.AfterFrame(figures);
        if (verifier) {
            // A run's replay that a top-score entry links to is checked as soon as it is on disk.
            const std::vector<std::filesystem::path>& written = runReplays.written();
            if (replaysWritten < written.size()) {
                const std::vector<std::string> links = qv::TopScoreLinks(world.store());
                for (; replaysWritten < written.size(); ++replaysWritten) {
                    const std::string name = written[replaysWritten].filename().string();
                    if (std::find(links.begin(), links.end(), name) != links.end()) verifier->Request();
                }
            }
            verifier->Poll(world);
        }
        if (const qv::DailyRun* daily = qv::DailyRun::Current(world)) {
            // The frame just run is the first of a daily run built in it (or before the loop).
            if (daily->runsBegun != dailyRunsSeen) {
                dailyRunsSeen = daily->runsBegun;
                dailyStartFrame = recorder.frames() - 1;
                ghost.BeginRun(world, qv::DailyBestFile(saveDir, daily->date), options.headless);
            }
            if (figures.runs.size() > runsBefore) {
                std::string dailyError;
                if (!qv::KeepDailyBestIfBeaten(world, figures, recorder, replayHeader, saveDir, daily->date,
                                               dailyStartFrame, dailyError) &&
                    !dailyError.empty())
                    world.log().Warning("daily best not saved: " + dailyError);
            }
        }
        ghost.AfterFrame(world);
        return options.runs > 0 && static_cast<int>(figures.runs.size()) >= options.runs;
    };

    trace.Mark("loop ready");
    auto start = std::chrono::steady_clock::now();
    long long frames = qv::RunGameLoop(world, *frontEnd, loop);
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int exitCode = frontEnd->Finish();
    frontEnd.reset();
    verifier.reset();  // a check still running is stopped: it would only mark a panel that is gone
    runReplays.Finish(figures);
    figures.ghostFrames = ghost.framesShown();
    figures.ghostLargestGap = ghost.largestGap();
    if (options.headless) qv::PrintHeadlessReport(world, options, frames, wallMs, figures);
    return exitCode;
}
