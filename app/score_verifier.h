#pragma once
// Marks the top-score entries whose replays re-simulate to their scores. Two worlds cannot run
// in one process (the game keeps class-wide instances), so the check runs in a child process
// of the game's own binary, "--headless --verify-scores --json --save-dir D", which reads the
// save folder only and takes no lock. Its answer is read a line at a time each frame, never
// waiting, and handed to the top-score panel (TopScoreMarks). What verified means is
// score_trust.h's; an entry that does not verify stays unmarked and is named in the log with
// the reason.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/child_process.h"
#include "platform/ref.h"
#include "progress/top_score_marks.h"

namespace qv {

class World;

class ScoreVerifier {
public:
    // program: the game's binary (/proc/self/exe in the game).
    ScoreVerifier(std::filesystem::path program, std::filesystem::path saveDir);

    // Checks the replays again (a run's replay joined the folder). One check runs at a time;
    // asked while one runs, the next starts when it ends.
    void Request();
    // Once per frame: starts a check that is due, reads its answer so far, marks the panel.
    // The first call asks for a check when any top-score entry links to a replay.
    void Poll(World& world);

    // The entries found verified so far.
    const std::vector<VerifiedEntry>& verified() const { return verified_; }
    // A check is running.
    bool busy() const { return child_ != nullptr; }

private:
    void Start(World& world);
    // Takes the complete lines of the child's output not taken yet.
    void ReadAnswers(World& world);
    // Every entry has its answer: the rest of the check is not needed.
    bool LinkedAnswered(World& world) const;

    std::filesystem::path program_;
    std::filesystem::path saveDir_;
    std::unique_ptr<ChildProcess> child_;
    size_t taken_ = 0;  // bytes of the child's output already read as lines
    bool due_ = false;
    bool firstPoll_ = true;
    std::vector<VerifiedEntry> verified_;
    std::vector<int> answered_;  // every rank with an answer, verified or not
    Ref<TopScoreMarks> shownOn_;          // the panel that has the current marks
    bool changed_ = false;
};

}  // namespace qv
