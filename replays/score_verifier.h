#pragma once
// Marks the top-score entries whose replays re-simulate to their scores. The re-simulations run
// in this process on a BackgroundWorker (threads of their own in the desktop game, side by side
// on up to half the cores; one at a time in slices in the browser), each in a
// session of its own with an in-memory store and its own log, so the live world is never
// touched and the frames keep their pace. Answers come back through a queue taken each frame
// and are handed to the top-score panel (TopScoreMarks). What verified means is
// score_trust.h's; an entry that does not verify stays unmarked and is named in the live
// session's log with the reason.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ref.h"
#include "progress/top_score_marks.h"
#include "replays/replay_verification.h"
#include "session/background_work.h"
#include "session/result_queue.h"
#include "session/session_observer.h"

namespace qv {

class World;
class RunReplays;

class ScoreVerifier : public SessionObserver {
public:
    // saveDir: the folder whose replays the entries link to; worker: where re-simulations run;
    // replays (may be null): the session's run replays, whose new linked files are checked as
    // soon as they are on disk.
    ScoreVerifier(std::filesystem::path saveDir, std::unique_ptr<BackgroundWorker> worker,
                  RunReplays* replays = nullptr);
    ~ScoreVerifier() override;
    ScoreVerifier(const ScoreVerifier&) = delete;
    ScoreVerifier& operator=(const ScoreVerifier&) = delete;

    void AfterFrame(Session& session) override;
    // A check still running is stopped: it would only mark a panel that is gone.
    void Finish(Session&) override { Stop(); }

    // Checks the replays again (a run's replay joined the folder). One check runs at a time;
    // asked while one runs, the next starts when it ends.
    void Request() { due_ = true; }
    // Once per frame: takes the answers so far, marks the panel, starts a check that is due.
    // The first call asks for a check when any top-score entry links to a replay.
    void Poll(World& world);
    // Stops a running check at once.
    void Stop();

    // The entries found verified so far.
    const std::vector<VerifiedEntry>& verified() const { return verified_; }
    // A check is running.
    bool busy() const { return running_; }

private:
    void Start(World& world);
    void TakeAnswers(World& world);

    std::filesystem::path saveDir_;
    std::unique_ptr<BackgroundWorker> worker_;
    RunReplays* replays_;
    size_t replaysSeen_ = 0;  // the run replays' written files already looked at
    std::shared_ptr<ResultQueue<EntryAnswer>> answers_;
    bool running_ = false;
    bool due_ = false;
    bool firstPoll_ = true;
    std::map<int, VerifiedEntry> verifiedByRank_;  // the latest answer for each rank that verified
    std::vector<VerifiedEntry> verified_;
    Ref<TopScoreMarks> shownOn_;  // the panel that has the current marks
    bool changed_ = false;
};

}  // namespace qv
