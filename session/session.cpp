#include "session/session.h"

#include "common/access/access_settings.h"
#include "common/daily_run.h"
#include "common/saved_keys.h"
#include "content/progress/product_list_file.h"
#include "content/scenes/scenes.h"
#include "platform/replay_file.h"
#include "platform/store.h"
#include "services/product_list.h"
#include "session/save_identity.h"
#include "session/session_start.h"

namespace qv {

namespace {

int FindScene(World& world, const std::string& name) {
    for (int i = 0; i < world.sceneCount(); ++i)
        if (world.SceneName(i) == name) return i;
    return -1;
}

// Opens the save folder's store, locked for this game; false with error when another holds it.
bool OpenSaveFolder(World& world, const std::filesystem::path& saveDir, std::optional<SaveFolderLock>& held,
                    SessionError& error) {
    // One game per save folder: a second one would overwrite the first one's progress. Refused
    // rather than run read-only, so that no run is played whose progress is then thrown away.
    const SaveFolderLock& lock = held.emplace(SaveFolderLock::Acquire(saveDir));
    if (lock.heldElsewhere()) {
        const std::string who =
            lock.holderPid() > 0 ? "process " + std::to_string(lock.holderPid()) : "another process";
        error = {3, "The saved progress in " + saveDir.string() + " is in use by another game (" + who +
                        "); close that game first, or give this one its own folder with --save-dir"};
        return false;
    }
    if (!lock.error().empty()) world.log().Warning("saved progress folder not locked: " + lock.error());
    world.OpenStore(saveDir / Store::kFileName);
    return true;
}

}  // namespace

std::unique_ptr<World> MakeSessionWorld(uint64_t seed, LogEcho echo, ClipSound sound) {
    auto world = std::make_unique<World>(seed);
    switch (echo) {
        case LogEcho::Everything: world->log().SetEcho(true); break;
        case LogEcho::WarningsAndErrors: world->log().SetEchoFrom(LogLevel::Warning); break;
        case LogEcho::Nothing: world->log().SetEcho(false); break;
    }
    SetUpGame(*world, sound);
    return world;
}

std::unique_ptr<Session> BuildSession(const SessionSetup& setup, std::unique_ptr<World> world, SessionError& error) {
    std::unique_ptr<Session> session(new Session(setup));
    if (setup.replay) session->feed_.emplace(*setup.replay);
    if (setup.record) session->recorder_.emplace(setup.fixedFrames ? 1.0 / setup.fps : 0.0);
    session->world_ = world ? std::move(world) : MakeSessionWorld(setup.seed, setup.echo, setup.sound);
    World& w = *session->world_;

    const int scene = FindScene(w, setup.scene);
    if (scene < 0) {
        error = {2, "no scene named \"" + setup.scene + "\" (scenes: Home, GamePlay, StartUp, PooledRun)"};
        return nullptr;
    }
    if (!setup.saveDir.empty()) {
        if (!OpenSaveFolder(w, setup.saveDir, session->lock_, error)) return nullptr;
        // Before the start is recorded: every replay of this save carries its identity.
        EnsureSaveId(w.store());
    } else {
        RestoreStoredValues(w, setup.storedValues);
    }
    if (setup.character) w.store().SetInt(key::kPlayerCharacter, *setup.character);
    if (setup.speedAssist) {
        AccessSettings access = AccessSettings::Load(w.store());
        access.speedAssist = *setup.speedAssist;
        access.Save(w.store());
    }

    ServiceSetup services = setup.services;
    if (!LoadProductList(ProductListFile(), services.products, services.productListError))
        w.log().Error(services.productListError);
    InstallServices(w, services);
    if (setup.screen) w.input().SetScreenSize(*setup.screen);

    // The session is recorded from its first scene on; its clock is a function of the frames.
    if (setup.record) session->startRecord_ = SessionStartRecord(w, setup);
    session->InstallClock();
    if (setup.utcOffsetSeconds) w.clock().SetUtcOffsetSeconds(*setup.utcOffsetSeconds);
    if (!setup.dailyDate.empty()) DailyRun::Enter(w, setup.dailyDate);
    w.LoadSceneNow(scene);
    return session;
}

Session::~Session() {
    observers_.clear();
    // The clock reads the recorder's or the feed's count, which go with the session.
    if (world_) world_->clock().SetSource(nullptr);
}

void Session::InstallClock() {
    // Frame times come from a recording or a feed; a session with neither keeps fixed frames.
    const uint64_t* elapsed = recorder_ ? recorder_->elapsedMicrosCounter() : feed_ ? feed_->elapsedMicros() : nullptr;
    InstallReplayClock(*world_, setup_.clockStartTicks, setup_.fixedFrames || !elapsed, elapsed);
}

void Session::FrontEndOpened() {
    InstallClock();
    if (startRecord_.is_object()) {
        const Vec2 screen = world_->input().screenSize();
        startRecord_["screen"] = {screen.x, screen.y};
    }
}

GameLoop& Session::StartLoop(FrontEnd& frontEnd, LoopSettings loop) {
    if (recorder_) loop.recorder = &*recorder_;
    ends_ = std::move(loop.afterFrame);
    loop.afterFrame = [this] {
        WatchFrame(*world_, figures_);
        for (const auto& observer : observers_) observer->AfterFrame(*this);
        return ends_ && ends_();
    };
    loopSettings_ = std::move(loop);
    gameLoop_ = std::make_unique<GameLoop>(*world_, frontEnd, loopSettings_);
    return *gameLoop_;
}

long long Session::Run(FrontEnd& frontEnd, LoopSettings loop) {
    GameLoop& running = StartLoop(frontEnd, std::move(loop));
    while (running.Step()) {
    }
    return running.frames();
}

void Session::Finish() {
    for (auto observer = observers_.rbegin(); observer != observers_.rend(); ++observer) (*observer)->Finish(*this);
}

}  // namespace qv
