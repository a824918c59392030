// quorvane: the game. Window mode by default; --headless runs the same game
// with a fixed frame time and prints a JSON report.

#include <filesystem>
#include <iostream>

#include "app/headless.h"
#include "app/options.h"
#include "content/product_list_file.h"
#include "common/saved_keys.h"
#include "common/scene_names.h"
#include "content/scenes.h"
#include "platform/store.h"
#include "platform/world.h"
#include "services/install_services.h"
#include "services/product_list.h"

#include "app/autopilot.h"

#ifdef QV_WINDOW
#include "frontend/window_frontend.h"
#define QV_HAS_WINDOW 1
#endif

namespace {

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
    if (options.character) world.store().SetInt(qv::key::kPlayerCharacter, *options.character);

    qv::SetUpGame(world, !options.headless);
    qv::ServiceSetup services;
    services.form = options.headless ? qv::ServiceForm::Scripted : qv::ServiceForm::Desktop;
    services.ads = options.ads;
    services.purchases = options.purchases;
    if (!qv::LoadProductList(qv::ProductListFile(), services.products, services.productListError))
        world.log().Error(services.productListError);
    qv::InstallServices(world, services);
    std::string sceneName = options.scene.empty() ? std::string(options.headless ? qv::scene_name::kGamePlay : qv::scene_name::kStartUp) : options.scene;
    int scene = FindScene(world, sceneName);
    if (scene < 0) {
        std::cerr << "quorvane: no scene named \"" << sceneName << "\" (scenes: Home, GamePlay, StartUp)\n";
        return 2;
    }
    world.LoadSceneNow(scene);

    if (options.headless) return qv::RunHeadless(world, options);
#ifdef QV_HAS_WINDOW
    qv::WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.vsync = options.vsync;
    window.screenshotPath = options.screenshot;
    window.screenshotAt = options.screenshotAt;
    window.inputScript = options.inputFile;
    window.frameTimesFile = options.frameTimesFile;
    window.quitAfterSeconds = options.secondsGiven ? options.seconds : -1;
    qv::Autopilot autopilot;
    if (options.autoplay) {
        autopilot.Attach(world, options.seed);
        window.autoplay = true;
        window.beforeFrame = [&autopilot] { autopilot.Think(); };
    }
    return qv::RunWindow(world, window);
#else
    return 1;
#endif
}
