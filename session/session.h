#pragma once
// A session: one world playing from its first scene, with its saved progress, services and
// clock, the recording of its frames (the live game) or the recording it replays, the figures
// it gathers and the features that follow it (observers). BuildSession makes every session the
// game runs (the live game, a replay's re-simulation, a verification, the daily ghost's path)
// from a SessionSetup, in one order.

#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/input_recording.h"
#include "platform/replay_feed.h"
#include "platform/save_folder_lock.h"
#include "platform/world.h"
#include "session/game_loop.h"
#include "session/run_figures.h"
#include "session/session_observer.h"
#include "session/session_setup.h"

namespace qv {

class FrontEnd;

// Why a session could not be built: exitCode is the command line's (2: bad request, 3: the
// save folder is another game's), message one line for the player.
struct SessionError {
    int exitCode = 0;
    std::string message;
};

class Session {
public:
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    World& world() { return *world_; }
    const SessionSetup& setup() const { return setup_; }
    RunFigures& figures() { return figures_; }
    // The recording of the live game's frames; nullptr for a session that is not recorded.
    const InputRecorder* recorder() const { return recorder_ ? &*recorder_ : nullptr; }
    InputRecorder* recorder() { return recorder_ ? &*recorder_ : nullptr; }
    // The recording a re-simulation plays; nullptr for the live game.
    ReplayFeed* feed() { return feed_ ? &*feed_ : nullptr; }
    // The session's start as recorded (SessionStartRecord), its screen the front end's once
    // FrontEndOpened was called; empty for a session that is not recorded.
    const nlohmann::json& startRecord() const { return startRecord_; }

    // The front end set the screen and a clock of its own: the session's clock is put back in
    // charge and the start record takes the screen.
    void FrontEndOpened();
    // Adds a feature that follows the session from the next frame on; the session keeps it.
    template <class Observer>
    Observer& Observe(std::unique_ptr<Observer> observer) {
        Observer& added = *observer;
        observers_.push_back(std::move(observer));
        return added;
    }

    // Runs the one outer loop on frontEnd. After each frame the figures take its part, then
    // every observer in the order added, then loop.afterFrame (true ends the loop). Returns
    // the frames run.
    long long Run(FrontEnd& frontEnd, LoopSettings loop);
    // The same loop one frame at a time, for a host that must return between frames (the
    // browser): Step() the loop returned until it says false. The session keeps it.
    GameLoop& StartLoop(FrontEnd& frontEnd, LoopSettings loop);
    // The session's end: each observer's Finish, the last added first.
    void Finish();

private:
    friend std::unique_ptr<Session> BuildSession(const SessionSetup&, std::unique_ptr<World>, SessionError&);
    explicit Session(const SessionSetup& setup) : setup_(setup) {}
    void InstallClock();

    SessionSetup setup_;
    std::optional<SaveFolderLock> lock_;  // held for a session on a save folder
    std::optional<InputRecorder> recorder_;
    std::optional<ReplayFeed> feed_;  // before the world: its clock reads the feed's elapsed time
    RunFigures figures_;
    nlohmann::json startRecord_;
    std::unique_ptr<World> world_;
    std::vector<std::unique_ptr<SessionObserver>> observers_;  // after the world: they go first
    std::function<bool()> ends_;  // the caller's afterFrame
    LoopSettings loopSettings_;
    std::unique_ptr<GameLoop> gameLoop_;  // after the observers and the world: it goes first
};

// The world with the game's build list and sounds, its log echoing as asked; nothing is read
// from or written to disk yet. The window makes it on a second core while the display opens.
std::unique_ptr<World> MakeSessionWorld(uint64_t seed, LogEcho echo, ClipSound sound = ClipSound::Rendered);
// Builds the session setup asks for on world (made here when null): its progress (the save
// folder locked and opened, or the stored values in memory), the character, the services, the
// screen, the clock, daily mode and the first scene. nullptr with error filled when it cannot
// be built: no scene of that name, or the save folder is in use by another game.
std::unique_ptr<Session> BuildSession(const SessionSetup& setup, std::unique_ptr<World> world, SessionError& error);

}  // namespace qv
