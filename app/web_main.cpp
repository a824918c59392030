// quorvane in a browser: the page (web/index.html) takes the save's lock and calls main with the
// page's query as the command line. main mounts the browser's storage (IndexedDB) at /save and,
// once its files are read, starts the game, which then runs one frame at each of the page's
// animation frames. The page reads the game's report and tells it when the tab is hidden
// through the functions exported below. With --replay FILE (a file in the browser's storage)
// the page is the replay viewer instead, as ./play --replay FILE is on the desktop: one shown
// frame at each animation frame, and the page goes back to the game when the player quits it.

#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "app/headless.h"
#include "app/live_session.h"
#include "app/options.h"
#include "app/replay_watch.h"
#include "content/sounds/sound_synth.h"
#include "frontend/replay_controls.h"
#include "frontend/window_frontend.h"
#include "platform/input_script.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "replays/replay_folder.h"
#include "replays/replay_recording.h"
#include "screens/pause_control.h"
#include "session/session.h"

namespace {

// Where the page mounts the browser's persistent storage (IndexedDB) before main runs.
constexpr const char* kSaveFolder = "/save";

// Tells the page that the store committed: it copies the file system into IndexedDB (at most
// one copy at a time; a commit during one asks for another after it).
EM_JS(void, QvSaveSync, (), {
    if (Module.qvSaveSync) Module.qvSaveSync();
});

// Shows a message over the page, for what stops the game before its first frame.
EM_JS(void, QvShowError, (const char* text), {
    if (Module.qvShowError) Module.qvShowError(UTF8ToString(text));
});

// The warning the game shows over its first seconds (saved progress not kept), for the page's
// readers; "" when there is none.
EM_JS(void, QvNotice, (const char* text), {
    if (Module.qvNotice) Module.qvNotice(UTF8ToString(text));
});

// Hands the game to the page, which passes it back to the functions below.
EM_JS(void, QvGameReady, (void* game), {
    if (Module.qvGameReady) Module.qvGameReady(game);
});

// Mounts the browser's storage at /save, reads it in, then calls qv_start(game, ok): ok is 0 when
// the browser refused its storage (private mode, no IndexedDB), and the game plays unsaved.
EM_JS(void, QvMountSaves, (void* game), {
    try {
        FS.mkdir('/save');
        FS.mount(IDBFS, {}, '/save');
    } catch (error) {
        console.warn('quorvane: browser storage not mounted: ' + error);
        Module._qv_start(game, 0);
        return;
    }
    FS.syncfs(true, function(error) {
        if (error) console.warn('quorvane: browser storage not read: ' + error);
        Module._qv_start(game, error ? 0 : 1);
    });
});

// The first frame is on screen: the page notes when (for the load-time budget).
EM_JS(void, QvFirstFrame, (), {
    if (Module.qvFirstFrame) Module.qvFirstFrame();
});

// The player quit the replay viewer: the page goes back to the game.
EM_JS(void, QvViewerClosed, (), {
    if (Module.qvViewerClosed) Module.qvViewerClosed();
});

EM_JS(int, QvPageWidth, (), { return window.innerWidth | 0; });
EM_JS(int, QvCanvasWidth, (), { return Module.canvas.width | 0; });
EM_JS(int, QvCanvasHeight, (), { return Module.canvas.height | 0; });
EM_JS(int, QvPageHeight, (), { return window.innerHeight | 0; });

// Everything one game in the page holds: made once in main, alive as long as the page.
struct WebGame {
    std::vector<std::string> arguments;  // the command line the page gave main
    bool storageRefused = false;
    qv::Options options;
    std::unique_ptr<qv::Session> session;  // the live game; empty while watching a replay
    qv::World* world = nullptr;  // the session's
    std::unique_ptr<qv::ReplayWatch> watch;  // the replay viewer (--replay); empty for the live game
    qv::InputScript script;
    qv::Autopilot autopilot;
    std::unique_ptr<qv::FrontEnd> frontEnd;
    std::unique_ptr<qv::SongSynthesis> songs;
    bool songsIn = false;
    int framesBegun = 0;
    qv::GameLoop* gameLoop = nullptr;  // the session's
    std::chrono::steady_clock::time_point start;
    std::string report;  // the latest report handed to the page; valid until the next one
    bool escapeAsked = false;  // the back gesture, pressed at the next frame's start (and so recorded)
    bool firstFrameShown = false;  // the viewer's: the live game counts its loop's frames
    bool focusLost = false;    // the tab was hidden or lost focus: pressed at the next frame's start
    bool ended = false;
};

// Commits the store's waiting writes and has the page copy them into the browser's storage.
void SaveNow(WebGame& game) {
    if (game.world->store().CommitWaiting()) QvSaveSync();
}

void Finish(WebGame& game) {
    game.ended = true;
    emscripten_cancel_main_loop();
    game.frontEnd->Finish();
    game.session->Finish();
    game.world->store().WaitForWrites();
    QvSaveSync();
    game.world->log().Line("the game ended");
}

void FinishWatching(WebGame& game) {
    game.ended = true;
    emscripten_cancel_main_loop();
    game.watch->Finish();
    QvViewerClosed();
}

// The world the page shows: the live game's, or the replay's being watched (nullptr once it quit).
qv::World* ShownWorld(WebGame& game) {
    if (!game.watch) return game.world;
    qv::Session* watched = game.watch->session();
    return watched ? &watched->world() : nullptr;
}

void Frame(void* argument) {
    WebGame& game = *static_cast<WebGame*>(argument);
    if (game.ended) return;
    if (game.watch) {
        if (!game.watch->ShowOneFrame()) {
            FinishWatching(game);
        } else if (!game.firstFrameShown) {
            game.firstFrameShown = true;
            QvFirstFrame();
        }
        return;
    }
    const bool goesOn = game.gameLoop->Step();
    if (game.gameLoop->frames() == 1) QvFirstFrame();
    SaveNow(game);
    if (!goesOn) Finish(game);
}

bool Fail(const std::string& message) {
    std::cerr << "quorvane: " << message << "\n";
    QvShowError(message.c_str());
    return false;
}

// The viewer fills the page, whatever screen the replay was recorded on.
bool StartWatching(WebGame& game) {
    qv::Options& options = game.options;
    if (!options.sizeGiven) {
        options.width = QvPageWidth();
        options.height = QvPageHeight();
        options.sizeGiven = true;
    }
    std::string message;
    int exitCode = 0;
    game.watch = qv::ReplayWatch::Open(options, message, exitCode);
    if (!game.watch) return Fail(message);
    game.start = std::chrono::steady_clock::now();
    return true;
}

bool Start(WebGame& game) {
    qv::Options& options = game.options;
    std::string error;
    std::vector<char*> argv;
    for (std::string& argument : game.arguments) argv.push_back(argument.data());
    if (!qv::ParseOptions(static_cast<int>(argv.size()), argv.data(), options, error)) return Fail(error);
    if (options.headless) return Fail("the page plays in window mode; a headless run is for node (build/web/quorvane.js)");
    if (options.verifyScores) return Fail("--verify-scores is for the desktop; the page marks verified scores itself");
    if (!options.replayFile.empty()) return StartWatching(game);
    if (!options.inputFile.empty() && !game.script.Load(options.inputFile, error)) return Fail(error);

    const std::filesystem::path saveDir = options.saveDir.empty() ? std::filesystem::path(kSaveFolder)
                                                                  : std::filesystem::path(options.saveDir);
    // The page is the live game, as the desktop window is: recorded, its replays and day's best
    // kept, its top scores checked, one slice a frame where the page has no threads.
    qv::SessionSetup setup = qv::LiveSessionSetup(options, saveDir, std::string());
    setup.echo = qv::LogEcho::Everything;  // the page's console shows the game's log
    qv::SessionError failed;
    game.session = qv::BuildSession(setup, nullptr, failed);
    if (!game.session) return Fail(failed.message);
    qv::World& world = game.session->world();
    game.world = &world;
    if (options.autoplay) {
        game.autopilot.Attach(world, options.seed);
        game.autopilot.SetLoop({options.loseAfter, options.revive, options.watchLoss});
    }

    qv::WindowOptions window;
    window.width = options.sizeGiven ? options.width : QvPageWidth();
    window.height = options.sizeGiven ? options.height : QvPageHeight();
    window.autoplay = options.autoplay;
    std::vector<std::string> warnings = world.store().warnings();
    if (game.storageRefused) warnings.insert(warnings.begin(), "the browser refused its storage; nothing will be kept");
    for (const std::string& warning : warnings)
        window.notice += (window.notice.empty() ? "Saved progress: " : "; ") + warning;
    QvNotice(window.notice.c_str());
    game.frontEnd = qv::OpenWindow(world, window, error);
    if (!game.frontEnd) return Fail(error);
    game.session->FrontEndOpened();
    qv::ObserveLiveSession(*game.session, options, saveDir);

    qv::LoopSettings loop;
    loop.script = &game.script;
    if (options.autoplay) loop.player = [&game] { game.autopilot.Think(); };
    // The back gesture and a lost focus, as keys; then the songs: they render on this thread,
    // one a frame, from the second frame on.
    loop.chores = [&game] {
        if (game.escapeAsked) {
            game.escapeAsked = false;
            game.world->input().PressKey("escape");
            game.world->input().ReleaseKey("escape");
        }
        if (game.focusLost) {
            game.focusLost = false;
            // The key the desktop's front end presses when its window loses focus: the run pauses.
            game.world->input().PressKey(qv::PauseControl::kFocusLostKey);
            game.world->input().ReleaseKey(qv::PauseControl::kFocusLostKey);
        }
        if (!game.songs) {
            if (game.framesBegun++ > 0) game.songs = std::make_unique<qv::SongSynthesis>(qv::GameSongs());
            return;
        }
        if (!game.songsIn) game.songsIn = game.songs->AddFinished(game.world->audio());
    };
    if (options.secondsGiven) loop.stopAtGameSeconds = options.seconds;
    loop.afterFrame = [&game] {
        return game.options.runs > 0 && static_cast<int>(game.session->figures().runs.size()) >= game.options.runs;
    };
    game.gameLoop = &game.session->StartLoop(*game.frontEnd, std::move(loop));
    game.start = std::chrono::steady_clock::now();
    return true;
}

}  // namespace

extern "C" {

// Called by QvMountSaves once the saved files are in (ok) or the storage was refused (!ok).
EMSCRIPTEN_KEEPALIVE void qv_start(void* argument, int ok) {
    WebGame& game = *static_cast<WebGame*>(argument);
    game.storageRefused = ok == 0;
    if (!Start(game)) return;
    QvGameReady(&game);
    emscripten_set_main_loop_arg(Frame, &game, 0, false);
}

// The report a headless run prints, for the game as it stands now; valid until the next call.
// Watching a replay, it is the watched session's, with "replay": what the viewer shows and, once
// the replay ended, its end line (replay_ended, recorded, same_end, rebuilds).
EMSCRIPTEN_KEEPALIVE const char* qv_report_json(void* argument) {
    WebGame& game = *static_cast<WebGame*>(argument);
    const double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - game.start).count();
    if (!game.watch) {
        game.report = qv::HeadlessReportJson(*game.world, game.options, game.gameLoop->frames(), wallMs,
                                             game.session->figures());
        return game.report.c_str();
    }
    nlohmann::json report = nlohmann::json::object();
    if (qv::Session* watched = game.watch->session()) {
        qv::Options shown = game.options;
        shown.seed = watched->setup().seed;
        report = nlohmann::json::parse(
            qv::HeadlessReportJson(watched->world(), shown, game.watch->frames(), wallMs, watched->figures()));
    }
    const qv::PlaybackView view = game.watch->view();
    // The strip's buttons as {"x","y","width","height"} in the canvas's pixels from its top left,
    // for a test's finger.
    const int width = QvCanvasWidth(), height = QvCanvasHeight();
    const qv::ControlsLayout layout = qv::LayOutControls(width, height);
    auto place = [height](const qv::Rect& r) {
        return nlohmann::json{{"x", r.x}, {"y", height - r.y - r.height}, {"width", r.width}, {"height", r.height}};
    };
    nlohmann::json speeds = nlohmann::json::array();
    for (const qv::Rect& speed : layout.speedButtons) speeds.push_back(place(speed));
    report["replay"] = {{"playing", !game.ended}, {"paused", view.paused}, {"speed", view.speed},
                        {"elapsed", view.elapsed}, {"total", view.total}, {"ended", view.ended},
                        {"end", game.watch->endLine()},
                        {"controls", {{"play", place(layout.playButton)}, {"speeds", speeds}}}};
    game.report = report.dump();
    return game.report.c_str();
}

// Whether the file at path is a replay this game can watch: "" when it is, else the line the
// desktop gives for it ("bad replay: ..."). Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* qv_check_replay(void* argument, const char* path) {
    WebGame& game = *static_cast<WebGame*>(argument);
    qv::ReplayData replay;
    game.report.clear();
    qv::ReadReplayToWatch(path, replay, game.report);
    return game.report.c_str();
}

// The kept runs' replays, newest first, as [{"path", "name" (to download it as), "score"
// (its header's claim, null when unreadable)}]. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* qv_kept_replays(void* argument) {
    WebGame& game = *static_cast<WebGame*>(argument);
    const std::filesystem::path saveDir = game.options.saveDir.empty() ? std::filesystem::path(kSaveFolder)
                                                                       : std::filesystem::path(game.options.saveDir);
    nlohmann::json list = nlohmann::json::array();
    for (const qv::KeptReplay& kept : qv::ListReplays(saveDir / qv::kReplayFolder)) {
        list.push_back({{"path", kept.path.string()},
                        {"name", qv::DownloadName(kept)},
                        {"score", kept.shownScore == INT32_MIN ? nlohmann::json() : nlohmann::json(kept.shownScore)}});
    }
    game.report = list.dump();
    return game.report.c_str();
}

// The tab was hidden or the page is going away: what the game wrote goes into storage now.
EMSCRIPTEN_KEEPALIVE void qv_page_hidden(void* argument) {
    WebGame& game = *static_cast<WebGame*>(argument);
    if (!game.world) return;  // a replay watched writes nothing
    SaveNow(game);
    game.world->log().Line("page hidden: saved progress written back");
}

// The tab was hidden (hidden != 0) or the page lost focus: the run pauses as the desktop's does
// when its window loses focus. A hidden tab gets no more animation frames, so its frame runs at
// once: the pause canvas is up before the browser stops drawing, and shows when the player is back.
EMSCRIPTEN_KEEPALIVE void qv_focus_lost(void* argument, int hidden) {
    WebGame& game = *static_cast<WebGame*>(argument);
    game.focusLost = true;
    if (hidden) Frame(&game);
}

// Whether the object at path (as --screenshot-when names one, "RunScreens/GameOverPanel") is
// active in its tree; 0 when there is no such object.
EMSCRIPTEN_KEEPALIVE int qv_object_shown(void* argument, const char* path) {
    qv::World* world = ShownWorld(*static_cast<WebGame*>(argument));
    const qv::GameObject* object = world ? world->FindByPath(path) : nullptr;
    return object && object->activeInHierarchy() ? 1 : 0;
}

// The screen rectangle of the widget at path, as {"x","y","width","height"} in the canvas's
// pixels from its top left, for a test's finger; "null" when it has none. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* qv_object_rect(void* argument, const char* path) {
    WebGame& game = *static_cast<WebGame*>(argument);
    qv::World* world = ShownWorld(game);
    const qv::GameObject* object = world ? world->FindByPath(path) : nullptr;
    const qv::UIRect* rect = object ? object->GetComponent<qv::UIRect>() : nullptr;
    if (!rect) return "null";
    const qv::Vec2 screen = world->input().screenSize();
    const qv::Rect r = rect->ScreenRect(screen);
    game.report = nlohmann::json{{"x", r.x}, {"y", screen.y - r.y - r.height}, {"width", r.width}, {"height", r.height}}.dump();
    return game.report.c_str();
}

// The browser's back gesture: one level back, as Escape on the desktop (the viewer quits).
EMSCRIPTEN_KEEPALIVE void qv_press_escape(void* argument) {
    WebGame& game = *static_cast<WebGame*>(argument);
    if (game.watch) game.watch->Quit();
    else game.escapeAsked = true;
}

}  // extern "C"

int main(int argc, char** argv) {
    // Lives as long as the page: the browser calls Frame with it at every animation frame.
    auto* game = new WebGame;
    game->arguments.assign(argv, argv + argc);
    QvMountSaves(game);
    return 0;
}
