/*
 * Shows the day's best run as a translucent copy of the player's body. When a daily run begins, a
 * task replays the stored file and collects the runner's placement per frame; the finished path
 * comes back through a shared queue, which the game's side empties after each frame. With a path
 * in hand, the body is copied part by part and then placed each frame from the path and the
 * player's current pose. Beginning another run drops the old parts, path and queue first, so a
 * late result cannot reach the wrong run.
 */
#include "daily/daily_ghost.h"

#include <algorithm>

#include "common/daily_run.h"
#include "common/player_model.h"
#include "daily/daily_best.h"
#include "platform/drawables.h"
#include "platform/replay_file.h"
#include "platform/world.h"
#include "replays/replay_playback.h"
#include "session/session.h"

namespace qv {

namespace {

// See-through, and paler than the player, so the two never read as one body.
constexpr float kGhostAlpha = 0.42f;
const Color kGhostTint{0.75f, 0.9f, 1.0f, 1.0f};
constexpr float kTintShare = 0.45f;

bool Fail(std::string& error, std::string why) {
    error = std::move(why);
    return false;
}

}  // namespace

// Reads and re-simulates the day's best in one slice: a path is of use only whole.
class SimulateDailyBest : public BackgroundTask {
public:
    SimulateDailyBest(std::filesystem::path file, std::shared_ptr<ResultQueue<DailyGhost::PathResult>> result)
        : file_(std::move(file)), result_(std::move(result)) {}

    bool RunSlice(const std::atomic<bool>& stop) override {
        ReplayData replay;
        DailyGhost::PathResult made;
        if (ReadReplayFile(file_, replay, made.error) && CheckReplayHeader(replay, made.error))
            SimulateGhostPath(replay, made.path, made.error, &stop);
        // A failed read or check is pushed as well, with an empty path and its reason, so that
        // TakePath can log it. A stopped task pushes nothing, which keeps a half-built path out.
        if (!stop) result_->Push(std::move(made));
        return true;
    }

private:
    std::filesystem::path file_;
    // Shared with the ghost, which may drop its own reference while the task still runs; the queue
    // lives until both have let go.
    std::shared_ptr<ResultQueue<DailyGhost::PathResult>> result_;
};

bool SimulateGhostPath(const ReplayData& replay, std::vector<GhostPlacement>& path, std::string& error,
                       const std::atomic<bool>* stop) {
    const nlohmann::json& h = replay.header;
    if (!h.contains("daily_best") || !h["daily_best"].is_object() || !h["daily_best"].contains("start_frame") ||
        !h["daily_best"]["start_frame"].is_number_integer())
        return Fail(error, "replay holds no daily run (no daily_best start frame)");
    const int64_t start = h["daily_best"]["start_frame"].get<int64_t>();
    // Frames count from 0, so in a replay of 600 frames 599 is the last start allowed.
    if (start < 0 || start >= replay.frames) return Fail(error, "daily run's start frame is outside the replay");
    path.clear();
    ReplayRun how;
    how.stop = stop;
    // Frames before the start are simulated but not collected. Times are counted from the run's
    // own start, as in Place, so both runs are compared at equal elapsed time: a best begun at 12
    // s and a live run begun at 40 s meet at 17 s and 45 s, both 5 s in.
    how.afterFrame = [&](World& world, int64_t frame) {
        const DailyRun* daily = DailyRun::Current(world);
        const PlayerModel* runner = PlayerModel::instance(world).get();
        if (frame < start || !daily || !runner) return;
        const Transform& placed = runner->transform();
        path.push_back({world.time().time() - daily->startGameSeconds, placed.position(), placed.rotation()});
    };
    if (SimulateReplay(replay, how).stopped) return Fail(error, "stopped");
    if (path.empty()) return Fail(error, "the daily run of the replay has no frames");
    return true;
}

DailyGhost::DailyGhost(std::filesystem::path saveDir, std::unique_ptr<BackgroundWorker> worker, bool waitForPath)
    : saveDir_(std::move(saveDir)), worker_(std::move(worker)), waitForPath_(waitForPath) {}

DailyGhost::~DailyGhost() { worker_->Stop(); }

void DailyGhost::BeginRun(World& world) {
    parts_.clear();
    path_.clear();
    // A path still coming for an earlier run is of no use now.
    worker_->Stop();
    coming_.reset();
    const DailyRun* daily = DailyRun::Current(world);
    run_ = daily ? daily->runsBegun : 0;
    std::error_code status;
    if (!daily) return;
    const std::filesystem::path best = DailyBestFile(saveDir_, daily->date);
    // With no kept file coming_ stays null, so TakePath returns at once and the run has no ghost.
    if (!std::filesystem::is_regular_file(best, status)) return;
    coming_ = std::make_shared<ResultQueue<PathResult>>();
    auto task = std::make_unique<SimulateDailyBest>(best, coming_);
    if (!waitForPath_) {
        worker_->Start(std::move(task));
        return;
    }
    RunToEnd(*task);
    TakePath(world);
}

void DailyGhost::TakePath(World& world) {
    if (!coming_) return;
    for (PathResult& made : coming_->TakeAll()) {
        if (made.path.empty()) world.log().Warning("daily ghost: " + made.error);
        else path_ = std::move(made.path);
        // A run gets one result; without the queue, later calls return at the check above.
        coming_.reset();
    }
}

void DailyGhost::AfterFrame(Session& session) {
    World& world = session.world();
    const DailyRun* daily = DailyRun::Current(world);
    // The frame just run is the first of a daily run built in it (or before the loop).
    if (daily && daily->runsBegun != runsSeen_) {
        runsSeen_ = daily->runsBegun;
        BeginRun(world);
    }
    worker_->Poll();
    if (!daily || daily->runsBegun != run_) {
        // Its run is over (the scene that held the ghost went with it): nothing more to race.
        parts_.clear();
        worker_->Stop();
        coming_.reset();
        return;
    }
    TakePath(world);
    if (path_.empty()) return;
    // While the player has no chosen model, MakeBody leaves parts_ empty and is tried again on the
    // next frame.
    if (parts_.empty()) MakeBody(world);
    Place(world);
}

void DailyGhost::Finish(Session& session) {
    worker_->Stop();
    session.figures().ghostFrames = framesShown_;
    session.figures().ghostLargestGap = largestGap_;
}

void DailyGhost::MakeBody(World& world) {
    const PlayerModel* model = PlayerModel::instance(world).get();
    GameObject* body = model ? model->chosenModel() : nullptr;
    if (!body) return;
    // A lambda cannot name itself, so it is handed itself as an argument to walk the model's tree.
    // A node without a mesh gets no ghost part, but its children are still visited.
    auto copy = [&](auto& self, GameObject& source) -> void {
        if (const MeshRenderer* mesh = source.GetComponent<MeshRenderer>()) {
            GameObject& ghost = world.CreateObject("DailyGhost");
            ghost.SetDrawnOnly();
            auto& look = ghost.AddComponent<MeshRenderer>();
            look.shape = mesh->shape;
            look.pattern = mesh->pattern;
            look.patternColor = mesh->patternColor;
            // Each channel moves 45% of the way to the tint: a red of 0.2 becomes 0.2 + (0.75 -
            // 0.2) * 0.45 = 0.4475.
            look.color = Color{mesh->color.r + (kGhostTint.r - mesh->color.r) * kTintShare,
                               mesh->color.g + (kGhostTint.g - mesh->color.g) * kTintShare,
                               mesh->color.b + (kGhostTint.b - mesh->color.b) * kTintShare, kGhostAlpha};
            look.patternColor.a = kGhostAlpha;
            ghost.SetLayer(source.layer());
            parts_.push_back({source, ghost});
        }
        for (const auto& child : source.children()) self(self, *child);
    };
    copy(copy, *body);
}

void DailyGhost::Place(World& world) {
    const DailyRun* daily = DailyRun::Current(world);
    const PlayerModel* model = PlayerModel::instance(world).get();
    if (!daily || !model) return;
    const GhostPlacement at = GhostPlacementAt(path_, world.time().time() - daily->startGameSeconds);
    // The ghost strikes the player's pose: each part where it sits on the player's body,
    // carried over to where the ghost's runner was at this moment of its run.
    const Transform& runner = model->transform();
    const Quat toRunner = runner.rotation().Inverse();
    const Vec3 runnerAt = runner.position();
    bool drawn = false;
    for (Part& part : parts_) {
        // A pair is skipped once either of its objects is gone.
        if (!part.source || !part.ghost) continue;
        const Transform& source = part.source->transform();
        Transform& ghost = part.ghost->transform();
        // The part's offset from the player is turned into the runner's own frame, then out again
        // by the ghost's rotation. With neither turned, a part at (3, 1, 10) on a player at (2, 0,
        // 10) has offset (1, 1, 0), so for a ghost at (-2, 0, 14) it lands at (-1, 1, 14).
        ghost.SetPosition(at.position + at.rotation * (toRunner * (source.position() - runnerAt)));
        ghost.SetRotation(at.rotation * toRunner * source.rotation());
        // The ghost part was given no parent, so the source's world scale serves as its local
        // scale.
        ghost.SetLocalScale(source.lossyScale());
        // Asks the whole hierarchy, so a part hidden through its parent is hidden on the ghost
        // too.
        const bool show = part.source->activeInHierarchy();
        if (part.ghost->activeSelf() != show) part.ghost->SetActive(show);
        drawn = drawn || show;
    }
    // Frames with no visible part count towards neither figure.
    if (!drawn) return;
    ++framesShown_;
    largestGap_ = std::max(largestGap_, Distance(at.position, runnerAt));
}

}  // namespace qv
