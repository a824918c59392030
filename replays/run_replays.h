#pragma once
// One replay per run. A run depends on everything before it in its session (the wallet, the
// stock, the random draws), so a run's replay is the session's recording from its start up to
// that run's end: the frame its game-over panel shows, or the session's end for a run that
// has none (still going at the quit, or left by the pause menu). Its header says which run it
// is and what it came to. A run that enters the top scores links its entry to its own file.
// Files are written by a ReplayWriter thread; Finish() waits for them.

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "replays/replay_writer.h"
#include "session/session_observer.h"

namespace qv {

class World;
class Session;
class InputRecorder;
class PlayerMovement;
struct RunFigures;

class RunReplays : public SessionObserver {
public:
    // session: a recorded session whose front end is open (its start record has the screen).
    RunReplays(Session& session, std::filesystem::path saveDir);

    // After each frame: notices a run's start and its game over, and hands that run's replay
    // to the writer.
    void AfterFrame(Session& session) override;
    // At the session's end: the replay of a run that has none yet, the top-score links
    // repaired, every file on disk. Warnings go to the world's log.
    void Finish(Session& session) override;

    // Files written so far (those the writer has finished), oldest first.
    const std::vector<std::filesystem::path>& written();

private:
    enum class RunEnd { GameOver, Quit };
    void Save(const RunFigures& figures, RunEnd end);
    // Gives the entry the game over just made (if it made one) this run's file, moving the
    // links of the entries below it down with them.
    void LinkNewEntry(const std::string& fileName);
    void ReportWriter();

    World& world_;
    const InputRecorder& recorder_;
    nlohmann::json startHeader_;
    std::filesystem::path folder_;
    ReplayWriter writer_;
    std::vector<std::filesystem::path> written_;

    // The run being played: its runner, number (1 = the session's first), first frame, and
    // the top-score table's scores when it began.
    Ref<PlayerMovement> runner_;
    int run_ = 0;
    long long runStartFrame_ = 0;
    std::vector<int> tableAtStart_;
    bool saved_ = true;         // the current run's replay is written (or there is no run)
    size_t gameOversSeen_ = 0;  // figures.runs already answered with a file
};

}  // namespace qv
