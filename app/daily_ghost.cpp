/*
 * Turns a recorded daily run into a timed path and moves a tinted copy of the player's body along
 * it. In the child process GhostPathCommand simulates the recording and prints the path; in the
 * game BeginRun starts that child, and AfterFrame collects the text, builds the copy once and then
 * places it every frame. Both sides count time from the daily run's startGameSeconds. The number
 * in run_ ties path and copy to one daily run.
 */
#include "app/daily_ghost.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/replay_playback.h"
#include "common/daily_run.h"
#include "common/player_model.h"
#include "platform/drawables.h"
#include "platform/replay_file.h"
#include "platform/world.h"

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

bool SimulateGhostPath(const ReplayData& replay, std::vector<GhostPlacement>& path, std::string& error) {
    const nlohmann::json& h = replay.header;
    // Each key is tested before it is read, because operator[] on a const json object has
    // undefined behaviour for a missing key.
    if (!h.contains("daily_best") || !h["daily_best"].is_object() || !h["daily_best"].contains("start_frame") ||
        !h["daily_best"]["start_frame"].is_number_integer())
        return Fail(error, "replay holds no daily run (no daily_best start frame)");
    const int64_t start = h["daily_best"]["start_frame"].get<int64_t>();
    if (start < 0 || start >= replay.frames) return Fail(error, "daily run's start frame is outside the replay");
    path.clear();
    SimulateReplay(replay, false, [&](World& world, int64_t frame) {
        const DailyRun* daily = DailyRun::Current(world);
        const PlayerModel* runner = PlayerModel::instance(world).get();
        if (frame < start || !daily || !runner) return;
        const Transform& placed = runner->transform();
        // Stored as seconds into the daily run, not as a frame number, so the lookup does not
        // depend on the frame rate: a run begun at 12.5 game seconds stores 1.5 for the frame at
        // 14.0.
        path.push_back({world.time().time() - daily->startGameSeconds, placed.position(), placed.rotation()});
    });
    if (path.empty()) return Fail(error, "the daily run of the replay has no frames");
    return true;
}

int GhostPathCommand(const std::filesystem::path& file) {
    ReplayData replay;
    std::vector<GhostPlacement> path;
    std::string error;
    if (!ReadReplayFile(file, replay, error) || !CheckReplayHeader(replay, error) ||
        !SimulateGhostPath(replay, path, error)) {
        std::cerr << "quorvane: bad replay: " << error << "\n";
        return 2;
    }
    std::cout << GhostPathText(path) << std::flush;
    return 0;
}

void DailyGhost::BeginRun(World& world, const std::filesystem::path& bestReplay, bool waitForPath) {
    parts_.clear();
    path_.clear();
    // A path still coming for an earlier run is of no use now (the child is killed).
    child_.reset();
    const DailyRun* daily = DailyRun::Current(world);
    run_ = daily ? daily->runsBegun : 0;
    std::error_code status;
    if (!daily || !std::filesystem::is_regular_file(bestReplay, status)) return;
    child_ = std::make_unique<ChildProcess>();
    std::string error;
    // On Linux this link names the running binary, so the path is simulated by the same build that
    // plays it.
    if (!child_->Start("/proc/self/exe", {"--headless", "--replay", bestReplay.string(), "--ghost-path"}, error)) {
        world.log().Warning("daily ghost not started: " + error);
        child_.reset();
        return;
    }
    if (!waitForPath) return;
    // A re-simulation takes milliseconds a minute of play; one that never ends is given up.
    constexpr auto kLongestWait = std::chrono::seconds(120);
    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    // When the time runs out child_ is kept, so TakePath below finds it unfinished and later
    // AfterFrame calls go on asking.
    while (!child_->Poll() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    TakePath(world);
}

void DailyGhost::TakePath(World& world) {
    if (!child_ || !child_->Poll()) return;
    std::string error;
    if (child_->exitCode() != 0)
        world.log().Warning("daily ghost: re-simulating the day's best failed (exit " +
                            std::to_string(child_->exitCode()) + ")");
    else if (!ParseGhostPath(child_->output(), path_, error))
        world.log().Warning("daily ghost: " + error);
    // Dropped after success and failure alike, so a result is read once and a warning is not
    // repeated every frame.
    child_.reset();
}

void DailyGhost::AfterFrame(World& world) {
    const DailyRun* daily = DailyRun::Current(world);
    if (!daily || daily->runsBegun != run_) {
        // Its run is over (the scene that held the ghost went with it): nothing more to race.
        parts_.clear();
        child_.reset();
        return;
    }
    TakePath(world);
    if (path_.empty()) return;
    if (parts_.empty()) MakeBody(world);
    Place(world);
}

void DailyGhost::MakeBody(World& world) {
    const PlayerModel* model = PlayerModel::instance(world).get();
    GameObject* body = model ? model->chosenModel() : nullptr;
    if (!body) return;
    // The lambda takes itself as self because it cannot name itself inside its own body, and that
    // recursion needs the stated void return. Objects without a mesh add no part, but their
    // children are still visited.
    auto copy = [&](auto& self, GameObject& source) -> void {
        if (const MeshRenderer* mesh = source.GetComponent<MeshRenderer>()) {
            GameObject& ghost = world.CreateObject("DailyGhost");
            ghost.SetDrawnOnly();
            auto& look = ghost.AddComponent<MeshRenderer>();
            look.shape = mesh->shape;
            look.pattern = mesh->pattern;
            look.patternColor = mesh->patternColor;
            // Moves each channel 45% of the way to the tint: a red of 0.25 becomes 0.25 + (0.75 -
            // 0.25) * 0.45 = 0.475.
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
        if (!part.source || !part.ghost) continue;
        const Transform& source = part.source->transform();
        Transform& ghost = part.ghost->transform();
        // The part's offset is first turned into the runner's own space, then out along the
        // ghost's heading. With both unrotated, the runner at (0, 0, 10), a part at (0.5, 1, 10)
        // and the ghost at (0, 0, 14), the copy lands at (0.5, 1, 14).
        ghost.SetPosition(at.position + at.rotation * (toRunner * (source.position() - runnerAt)));
        ghost.SetRotation(at.rotation * toRunner * source.rotation());
        ghost.SetLocalScale(source.lossyScale());
        // The copies are not made children of the player's body, so hiding a parent there would
        // not hide them; the state is carried over by hand.
        const bool show = part.source->activeInHierarchy();
        if (part.ghost->activeSelf() != show) part.ghost->SetActive(show);
        drawn = drawn || show;
    }
    if (!drawn) return;
    ++framesShown_;
    largestGap_ = std::max(largestGap_, Distance(at.position, runnerAt));
}

}  // namespace qv
