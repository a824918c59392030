#include "replays/score_verifier.h"

#include <algorithm>

#include "platform/store.h"
#include "platform/world.h"
#include "progress/top_score_marks.h"
#include "replays/replay_recording.h"
#include "replays/run_replays.h"
#include "session/session.h"

namespace qv {

namespace {

// Re-simulates the linked replays one a slice, each answer queued as it comes.
class VerifyLinkedReplays : public BackgroundTask {
public:
    VerifyLinkedReplays(std::filesystem::path folder, std::vector<LinkedReplay> links,
                        std::shared_ptr<ResultQueue<Verification>> answers)
        : folder_(std::move(folder)), links_(std::move(links)), answers_(std::move(answers)) {}

    bool RunSlice(const std::atomic<bool>& stop) override {
        if (next_ < links_.size()) {
            const LinkedReplay& link = links_[next_++];
            Verification answer = VerifyReplay(folder_ / link.file, link.rank, &stop);
            if (!answer.stopped) answers_->Push(std::move(answer));
        }
        return next_ >= links_.size();
    }

private:
    std::filesystem::path folder_;
    std::vector<LinkedReplay> links_;
    size_t next_ = 0;
    std::shared_ptr<ResultQueue<Verification>> answers_;
};

void Forget(std::vector<std::string>& names, const std::string& name) {
    names.erase(std::remove(names.begin(), names.end(), name), names.end());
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
            const std::vector<LinkedReplay> links = LinkedReplays(world.store());
            for (; replaysSeen_ < written.size(); ++replaysSeen_) {
                const std::string name = written[replaysSeen_].filename().string();
                if (std::any_of(links.begin(), links.end(), [&](const LinkedReplay& l) { return l.file == name; }))
                    Request();
            }
        }
    }
    Poll(world);
}

void ScoreVerifier::Poll(World& world) {
    if (firstPoll_) {
        firstPoll_ = false;
        if (!LinkedReplays(world.store()).empty()) due_ = true;
    }
    worker_->Poll();
    // Seen idle before the answers are taken: every answer of the check is in by then.
    const bool ended = running_ && !worker_->busy();
    TakeAnswers(world);
    if (ended) running_ = false;
    if (!running_ && due_) {
        due_ = false;
        // Nothing links to a replay: nothing to mark, so no check.
        if (!LinkedReplays(world.store()).empty()) Start(world);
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
    answers_ = std::make_shared<ResultQueue<Verification>>();
    worker_->Start(std::make_unique<VerifyLinkedReplays>(saveDir_ / kReplayFolder, LinkedReplays(world.store()),
                                                         answers_));
    running_ = true;
}

void ScoreVerifier::TakeAnswers(World& world) {
    if (!answers_) return;
    for (const Verification& answer : answers_->TakeAll()) {
        Forget(verified_, answer.file);
        if (answer.verified) verified_.push_back(answer.file);
        changed_ = true;
        if (!answer.verified)
            world.log().Warning("top score " + std::to_string(answer.rank) + ": its replay " + answer.file +
                                " does not re-simulate to its score");
    }
}

}  // namespace qv
