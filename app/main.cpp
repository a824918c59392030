// quorvane: the game. Window mode by default; --headless runs the same game
// with a fixed frame time and prints a JSON report.

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/autopilot.h"
#include "app/game_loop.h"
#include "app/headless.h"
#include "app/headless_front_end.h"
#include "app/options.h"
#include "content/scenes.h"
#include "platform/front_end.h"
#include "platform/input_script.h"
#include "platform/store.h"
#include "platform/world.h"

#ifdef QV_WINDOW
#include "frontend/window_frontend.h"
#define QV_HAS_WINDOW 1
#endif

namespace {

// The headless front end, or the window when this build has one.
std::unique_ptr<qv::FrontEnd> OpenFrontEnd(qv::World& world, const qv::Options& options, std::string& error) {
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
    window.frameTimesFile = options.frameTimesFile;
    window.autoplay = options.autoplay;
    return qv::OpenWindow(world, window, error);
#else
    error = "this build has no window mode";
    return nullptr;
#endif
}

int FindScene(qv::World& world, const std::string& name) {
    for (int i = 0; i < world.sceneCount(); ++i)
        if (world.SceneName(i) == name) return i;
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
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
    if (!options.headless && !qv::DisplayAvailable(error)) {
        std::cerr << "quorvane: no display found (" << error
                  << "); run headless instead: ./play --headless --autoplay --seconds 60\n";
        return 1;
    }
#else
    if (!options.headless) {
        std::cerr << "quorvane: this build has no window mode; run headless: ./play --headless --seconds 60\n";
        return 1;
    }
#endif

    qv::World world(options.seed);
    world.log().SetEcho(!options.headless);
    std::filesystem::path saveDir = qv::ResolveSaveDir(options.saveDir);
    world.OpenStore(saveDir / "progress.db");
    if (options.character) world.store().SetInt("PlayerCharacter", *options.character);

    qv::SetUpGame(world);
    std::string sceneName = options.scene.empty() ? (options.headless ? "GamePlay" : "StartUp") : options.scene;
    int scene = FindScene(world, sceneName);
    if (scene < 0) {
        std::cerr << "quorvane: no scene named \"" << sceneName << "\" (scenes: Home, GamePlay, StartUp)\n";
        return 2;
    }
    world.LoadSceneNow(scene);

    qv::InputScript script;
    if (!options.inputFile.empty() && !script.Load(options.inputFile, error)) {
        std::cerr << "quorvane: " << error << "\n";
        return 2;
    }
    qv::Autopilot autopilot;
    if (options.autoplay) autopilot.Attach(world, options.seed);

    std::unique_ptr<qv::FrontEnd> frontEnd = OpenFrontEnd(world, options, error);
    if (!frontEnd) {
        std::cerr << "quorvane: " << error << "\n";
        return 1;
    }
    qv::LoopSettings loop;
    loop.script = &script;
    if (options.autoplay) loop.player = [&autopilot] { autopilot.Think(); };
    if (options.headless || options.secondsGiven) loop.stopAtGameSeconds = options.seconds;
    // A paused game stops game time; the frame cap keeps a headless run finite.
    if (options.headless) loop.maxFrames = static_cast<long long>(options.seconds * options.fps * 4) + 10;

    auto start = std::chrono::steady_clock::now();
    long long frames = qv::RunGameLoop(world, *frontEnd, loop);
    double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    int exitCode = frontEnd->Finish();
    frontEnd.reset();
    if (options.headless) qv::PrintHeadlessReport(world, options, frames, wallMs);
    return exitCode;
}
