#include "replays/replay_checkpoints.h"

#include <algorithm>
#include <cstdlib>

#include "platform/replay_feed.h"

namespace qv {

namespace {

// Builds one checkpoint's world: made in the first slice, run unseen to its frame in the rest.
class BuildCheckpoint : public BackgroundTask {
public:
    BuildCheckpoint(const ReplayData& replay, const ReplayCheckpoints::WorldMaker& makeWorld, size_t checkpoint,
                    int64_t frame, std::shared_ptr<ResultQueue<BuiltCheckpoint>> built,
                    std::shared_ptr<std::atomic<int64_t>> progress)
        : replay_(replay), makeWorld_(makeWorld), checkpoint_(checkpoint), frame_(frame), built_(std::move(built)),
          progress_(std::move(progress)) {}
    // Stopped short of its checkpoint: the world so far is handed over all the same (a seek
    // that stopped the build takes it).
    ~BuildCheckpoint() override {
        if (world_) built_->Push({checkpoint_, std::move(world_), true});
    }

    bool RunSlice(const std::atomic<bool>& stop) override {
        if (stop) return true;
        if (!world_) {
            SessionError error;
            world_ = ReplayWorld::Build(replay_, makeWorld_ ? makeWorld_() : nullptr, error);
            if (world_) *progress_ = 0;
            return !world_;  // a replay that cannot be built has no checkpoints
        }
        const bool there = world_->RunUnseen(frame_, ReplayCheckpoints::kFramesPerSlice);
        *progress_ = world_->frame();
        if (!there) return false;
        built_->Push({checkpoint_, std::move(world_), false});
        return true;
    }

private:
    const ReplayData& replay_;
    const ReplayCheckpoints::WorldMaker& makeWorld_;
    size_t checkpoint_;
    int64_t frame_;
    std::shared_ptr<ResultQueue<BuiltCheckpoint>> built_;
    std::shared_ptr<std::atomic<int64_t>> progress_;  // the frame the world has run to; -1 before it is made
    std::unique_ptr<ReplayWorld> world_;
};

std::vector<int64_t> CheckpointFrames(const ReplayData& replay, const CheckpointPlan& plan) {
    const ReplayFeed feed(replay);
    const int most = std::max(plan.most, 1);
    const double every = std::max(plan.everySeconds, feed.totalSeconds() / most);
    std::vector<int64_t> frames;
    for (int k = 0; k < most; ++k) {
        const int64_t frame = k == 0 ? 0 : feed.FrameAt(every * k);
        if (frame >= feed.frameCount() && k > 0) break;
        if (frames.empty() || frame > frames.back()) frames.push_back(frame);
    }
    return frames;
}

}  // namespace

ReplayCheckpoints::ReplayCheckpoints(const ReplayData& replay, WorldMaker makeWorld,
                                     std::vector<std::unique_ptr<BackgroundWorker>> workers, CheckpointPlan plan)
    : replay_(replay), makeWorld_(std::move(makeWorld)), checkpoints_(CheckpointFrames(replay, plan)),
      kept_(checkpoints_.size()), built_(std::make_shared<ResultQueue<BuiltCheckpoint>>()) {
    for (auto& worker : workers)
        builders_.push_back({std::move(worker), -1, false, std::make_shared<std::atomic<int64_t>>(-1)});
}

ReplayCheckpoints::~ReplayCheckpoints() {
    // The tasks read the replay and the world maker: they stop before those go.
    for (Builder& builder : builders_) builder.worker->Stop();
}

void ReplayCheckpoints::Poll() {
    // Seen idle before the queue is taken: the world of a finished build is in it by then.
    std::vector<Builder*> ended;
    for (Builder& builder : builders_) {
        builder.worker->Poll();
        if (builder.checkpoint >= 0 && !builder.worker->busy()) ended.push_back(&builder);
    }
    TakeBuilt();
    for (Builder* builder : ended) {
        givenUp_ = givenUp_ || !builder->delivered;
        builder->checkpoint = -1;
        builder->delivered = false;
    }
    if (givenUp_) return;
    for (Builder& builder : builders_)
        if (builder.checkpoint < 0) StartNext(builder);
}

void ReplayCheckpoints::StartNext(Builder& builder) {
    const auto covered = [&](size_t checkpoint) {
        return kept_[checkpoint] || std::any_of(builders_.begin(), builders_.end(), [&](const Builder& other) {
                   return other.checkpoint == static_cast<long long>(checkpoint);
               });
    };
    // A seek costs the frames from the world it starts from: the widest stretch without a world
    // (kept or coming) is split first, near its middle, so that every seek soon costs little.
    // The start always has one: a new world.
    long long chosen = -1;
    int64_t widest = 0, from = 0;
    for (size_t i = 0; i <= checkpoints_.size(); ++i) {
        if (i < checkpoints_.size() && !covered(i)) continue;
        const int64_t to = i < checkpoints_.size() ? checkpoints_[i] : replay_.frames;
        const int64_t middle = from + (to - from) / 2;
        long long split = -1;
        for (size_t j = 0; j < checkpoints_.size(); ++j)
            if (checkpoints_[j] > from && checkpoints_[j] < to && !covered(j) &&
                (split < 0 || std::llabs(checkpoints_[j] - middle) < std::llabs(checkpoints_[split] - middle)))
                split = static_cast<long long>(j);
        if (split >= 0 && to - from > widest) {
            widest = to - from;
            chosen = split;
        }
        if (i < checkpoints_.size()) from = checkpoints_[i];
    }
    // Last, the start itself: it saves only the making of a world.
    if (chosen < 0 && !kept_.empty() && !covered(0)) chosen = 0;
    if (chosen < 0) return;
    builder.checkpoint = chosen;
    *builder.progress = -1;
    const size_t checkpoint = static_cast<size_t>(chosen);
    builder.worker->Start(std::make_unique<BuildCheckpoint>(replay_, makeWorld_, checkpoint, checkpoints_[checkpoint],
                                                            built_, builder.progress));
}

bool ReplayCheckpoints::building() const {
    return std::any_of(builders_.begin(), builders_.end(), [](const Builder& b) { return b.checkpoint >= 0; });
}

std::unique_ptr<ReplayWorld> ReplayCheckpoints::TakeBuilt() {
    std::unique_ptr<ReplayWorld> partial;
    for (BuiltCheckpoint& built : built_->TakeAll()) {
        if (built.partial) {
            partial = std::move(built.world);
            continue;
        }
        for (Builder& builder : builders_)
            if (builder.checkpoint == static_cast<long long>(built.checkpoint)) builder.delivered = true;
        kept_[built.checkpoint] = std::move(built.world);
    }
    return partial;
}

ReplayCheckpoints::Builder* ReplayCheckpoints::BuilderPast(int64_t past, int64_t frame) {
    Builder* furthest = nullptr;
    int64_t at = past;
    for (Builder& builder : builders_) {
        const int64_t progress = *builder.progress;
        if (builder.checkpoint >= 0 && !builder.delivered && progress > at && progress + kHandOverMargin <= frame) {
            furthest = &builder;
            at = progress;
        }
    }
    return furthest;
}

int64_t ReplayCheckpoints::KeptAtOrBefore(int64_t frame) const {
    int64_t best = -1;
    for (size_t i = checkpoints_.size(); i-- > 0;)
        if (kept_[i] && checkpoints_[i] <= frame) {
            best = checkpoints_[i];
            break;
        }
    for (const Builder& builder : builders_) {
        const int64_t progress = *builder.progress;
        if (builder.checkpoint >= 0 && !builder.delivered && progress + kHandOverMargin <= frame)
            best = std::max(best, progress);
    }
    return best;
}

std::unique_ptr<ReplayWorld> ReplayCheckpoints::TakeNearest(int64_t frame, SessionError& error) {
    long long nearest = -1;
    for (size_t i = checkpoints_.size(); i-- > 0 && nearest < 0;)
        if (kept_[i] && checkpoints_[i] <= frame) nearest = static_cast<long long>(i);
    // A world still on its way to a checkpoint but further on than any kept one: its build is
    // stopped and the world taken as it is (the checkpoint is built again).
    if (Builder* builder = BuilderPast(nearest >= 0 ? checkpoints_[nearest] : 0, frame)) {
        builder->worker->Stop();
        builder->checkpoint = -1;
        builder->delivered = false;
        std::unique_ptr<ReplayWorld> partial = TakeBuilt();
        if (partial && !partial->ended() && partial->frame() <= frame) return partial;
        // It ran past the frame (or finished) meanwhile: the kept ones may have changed.
        for (size_t i = checkpoints_.size(); i-- > 0;)
            if (kept_[i] && checkpoints_[i] <= frame) return std::move(kept_[i]);
    }
    if (nearest >= 0) return std::move(kept_[static_cast<size_t>(nearest)]);
    return ReplayWorld::Build(replay_, makeWorld_ ? makeWorld_() : nullptr, error);
}

size_t ReplayCheckpoints::keptCount() const {
    return static_cast<size_t>(std::count_if(kept_.begin(), kept_.end(), [](const auto& w) { return w != nullptr; }));
}

}  // namespace qv
