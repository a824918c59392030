/*
 * Rebuilds a session from a replay's header, with the scene load kept for last so that the scene's
 * objects start with stored values, services, screen size and clock already in place. The clock
 * and the frame feed stay tied together for the object's life, since the clock runs on the feed's
 * elapsed time.
 */
#include "app/replay_world.h"

#include "app/replay_recording.h"
#include "content/progress/product_list_file.h"
#include "content/scenes/scenes.h"
#include "services/install_services.h"
#include "services/product_list.h"

namespace qv {

namespace {

// The first scene of that name wins; with -1 the constructor loads no scene at all.
int FindScene(World& world, const std::string& name) {
    for (int i = 0; i < world.sceneCount(); ++i)
        if (world.SceneName(i) == name) return i;
    return -1;
}

}  // namespace

ReplayWorld::ReplayWorld(const ReplayData& replay)
    : feed_(replay), world_(std::make_unique<World>(replay.header["seed"].get<uint64_t>())) {
    const nlohmann::json& h = replay.header;
    World& world = *world_;
    world.log().SetEchoFrom(LogLevel::Warning);
    SetUpGame(world);
    const int scene = FindScene(world, h["scene"].get<std::string>());
    RestoreStoredValues(world, h["store"]);
    ServiceSetup services;
    services.form = h["services"] == "desktop" ? ServiceForm::Desktop : ServiceForm::Scripted;
    services.ads = static_cast<AdScript>(h["ads"].get<int>());
    services.purchases = static_cast<PurchaseScript>(h["purchases"].get<int>());
    // A product list that fails to load is logged and the session still starts, with the error
    // passed on to the services.
    if (!LoadProductList(ProductListFile(), services.products, services.productListError))
        world.log().Error(services.productListError);
    InstallServices(world, services);
    world.input().SetScreenSize({h["screen"][0].get<float>(), h["screen"][1].get<float>()});
    InstallReplayClock(world, h["clock_start_ticks"].get<uint64_t>(), replay.fixedFrameSeconds > 0,
                       feed_.elapsedMicros());
    RestoreDailyStart(world, h);
    if (scene >= 0) world.LoadSceneNow(scene);
}

// This body runs before the members are destroyed, so the clock lets go of its source while the
// feed still exists.
ReplayWorld::~ReplayWorld() { world_->clock().SetSource(nullptr); }

nlohmann::json ReplayWorld::Results() { return ReplayResults(*world_, figures_); }

}  // namespace qv
