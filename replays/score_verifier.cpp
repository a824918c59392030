#include "replays/score_verifier.h"

#include <algorithm>

#include "platform/store.h"
#include "platform/world.h"
#include "progress/top_score_marks.h"
#include "replays/replay_recording.h"
#include "replays/run_replays.h"
#include "replays/score_trust.h"
#include "session/save_identity.h"
#include "session/session.h"
#include "session/side_by_side.h"

namespace qv {

namespace {

// Checks the top-score entries one a slice, each answer queued as it comes.
class VerifyTopScores : public BackgroundTask {
public:
    VerifyTopScores(TopScoreCheck check, std::shared_ptr<ResultQueue<EntryAnswer>> answers)
        : check_(std::move(check)), answers_(std::move(answers)) {}

    bool RunSlice(const std::atomic<bool>& stop) override {
        // Beside the game's frames: half the cores at most, so the frames keep theirs. In the
        // browser (no threads) one replay a slice.
        if (!started_) check_.ExamineAhead(check_.FilesInCheckOrder(false), SideBySideThreads() / 2);
        started_ = true;
        if (std::optional<EntryAnswer> answer = check_.Next(&stop)) answers_->Push(std::move(*answer));
        return check_.done() || stop;
    }

private:
    TopScoreCheck check_;
    std::shared_ptr<ResultQueue<EntryAnswer>> answers_;
    bool started_ = false;
};

bool AnyLinked(const std::vector<TopScoreEntry>& entries) {
    return std::any_of(entries.begin(), entries.end(), [](const TopScoreEntry& e) { return !e.file.empty(); });
}

}  // namespace

ScoreVerifier::ScoreVerifier(std::filesystem::path saveDir, std::unique_ptr<BackgroundWorker> worker,
                             RunReplays* replays)
    : saveDir_(std::move(saveDir)), worker_(std::move(worker)), replays_(replays) {}

ScoreVerifier::~ScoreVerifier() { Stop(); }

void ScoreVerifier::AfterFrame(Session& session) {
    World& world = session.world();
    if (replays_) {
        // A run's replay that a top-score entry links to is checked as soon as it is on disk.
        const std::vector<std::filesystem::path>& written = replays_->written();
        if (replaysSeen_ < written.size()) {
            const std::vector<TopScoreEntry> entries = ReadTopScoreEntries(world.store());
            for (; replaysSeen_ < written.size(); ++replaysSeen_) {
                const std::string name = written[replaysSeen_].filename().string();
                if (std::any_of(entries.begin(), entries.end(), [&](const TopScoreEntry& e) { return e.file == name; }))
                    Request();
            }
        }
    }
    Poll(world);
}

void ScoreVerifier::Poll(World& world) {
    if (firstPoll_) {
        firstPoll_ = false;
        if (AnyLinked(ReadTopScoreEntries(world.store()))) due_ = true;
    }
    worker_->Poll();
    // Seen idle before the answers are taken: every answer of the check is in by then.
    const bool ended = running_ && !worker_->busy();
    TakeAnswers(world);
    if (ended) running_ = false;
    if (!running_ && due_) {
        due_ = false;
        // Nothing links to a replay: nothing to mark, so no check.
        if (AnyLinked(ReadTopScoreEntries(world.store()))) Start(world);
    }
    TopScoreMarks* panel = TopScoreMarks::instance(world).get();
    if (panel && (changed_ || shownOn_.get() != panel)) {
        panel->SetVerified(verified_);
        shownOn_ = panel;
        changed_ = false;
    }
}

void ScoreVerifier::Stop() {
    worker_->Stop();
    running_ = false;
}

void ScoreVerifier::Start(World& world) {
    // The entries as they stand now, in this world's store (written to disk or not).
    const Store& store = world.store();
    answers_ = std::make_shared<ResultQueue<EntryAnswer>>();
    worker_->Start(std::make_unique<VerifyTopScores>(
        TopScoreCheck(saveDir_ / kReplayFolder, ReadTopScoreEntries(store), SaveIdOf(store)), answers_));
    running_ = true;
}

void ScoreVerifier::TakeAnswers(World& world) {
    if (!answers_) return;
    for (const EntryAnswer& answer : answers_->TakeAll()) {
        const TopScoreEntry& entry = answer.entry;
        // By rank, not by file: a file that verifies one entry does not verify a second one.
        verifiedByRank_.erase(entry.rank);
        if (answer.verdict.verified)
            verifiedByRank_[entry.rank] = {entry.file, entry.contentHash, entry.score};
        else if (!entry.file.empty())
            world.log().Warning("top score " + std::to_string(entry.rank) + " not verified: " + answer.verdict.reason);
        changed_ = true;
    }
    if (!changed_) return;
    verified_.clear();
    for (const auto& [rank, entry] : verifiedByRank_) verified_.push_back(entry);
}

}  // namespace qv
