/*
 * Picks the front end from the command line options and supplies the song work that runs beside
 * it. A headless run gets its own front end and an empty function from SongChores, which a caller
 * must test for, since calling an empty std::function throws. Without QV_WINDOW a window request
 * fails with a reason in error.
 */
#include "app/front_ends.h"

#include "app/options.h"
#include "content/sounds/sound_synth.h"
#include "platform/front_end.h"
#include "platform/startup_trace.h"
#include "platform/store.h"
#include "platform/world.h"
#include "session/headless_front_end.h"

#ifdef QV_WINDOW
#include "frontend/window_frontend.h"
#endif

namespace qv {

std::unique_ptr<FrontEnd> OpenFrontEnd(World& world, const Options& options, StartupTrace& trace,
                                       std::string& error) {
    if (options.headless) {
        Vec2 screen = world.input().screenSize();
        if (options.sizeGiven) screen = {static_cast<float>(options.width), static_cast<float>(options.height)};
        return std::make_unique<HeadlessFrontEnd>(world, options.fps, screen);
    }
#ifdef QV_WINDOW
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.vsync = options.vsync;
    window.screenshotPath = options.screenshot;
    window.screenshotAt = options.screenshotAt;
    if (!options.screenshotWhen.empty()) {
        // The path is copied into the closure, so it does not depend on options staying alive;
        // world is held by reference and must outlive the window's use of it.
        window.screenshotWhen = [&world, path = options.screenshotWhen] {
            const GameObject* object = world.FindByPath(path);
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
    return OpenWindow(world, window, error);
#else
    (void)trace;
    error = "this build has no window mode";
    return nullptr;
#endif
}

std::function<void()> SongChores(World& world, const Options& options) {
    if (options.headless) return {};
    struct Songs {
        std::unique_ptr<SongSynthesis> synthesis;
        bool in = false;
        int framesBegun = 0;
    };
    // std::function needs a copyable target and Songs holds a unique_ptr, so the state sits behind
    // a shared_ptr that copies share.
    return [&world, songs = std::make_shared<Songs>()] {
        if (!songs->synthesis) {
            // The first call sees 0 and only counts; the second sees 1 and starts the synthesis,
            // so the first frame passes without it.
            if (songs->framesBegun++ > 0) songs->synthesis = std::make_unique<SongSynthesis>(GameSongs());
            return;
        }
        if (!songs->in) songs->in = songs->synthesis->AddFinished(world.audio());
    };
}

}  // namespace qv
