#include "app/autopilot.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/run_screens.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "platform/world.h"

namespace qv {

namespace {

bool IsTurnZone(const GameObject& object) {
    return object.CompareTag("TurnZone") || object.CompareTag("LTurn") || object.CompareTag("RTurn");
}

Vec3 Flat(const Vec3& v) { return Normalized(Vec3{v.x, 0, v.z}); }

// The runner as a player learns it by playing: its body relative to its feet
// (running, sliding, jumping, with a margin), where the lanes are and how
// long its moves last.
constexpr float kBodyRadius = 0.45f;
constexpr float kBodyHalfWidth = kBodyRadius + 0.45f;
constexpr float kSlideTop = 0.8f + 0.15f;
constexpr float kJumpBottom = 2.0f - 0.1f;
constexpr float kStandingTop = 2.0f;
constexpr float kLaneOffset = 2.5f;  // lanes at -2.5 and +2.5 from the road's centre line
constexpr float kLaneChangeTime = 0.2f;
constexpr float kJunctionMiddle = 5;
// A turn swings the runner round in 0.2 s; a swipe that did not turn is forgotten after this (seconds).
constexpr float kTurnLookAhead = 0.5f;  // the exits of a junction leave halfway along it
// Jump and slide play faster as the runner speeds up: 0.8 times at 14 units/s, up to 1.4 times.
constexpr float kMoveStartSpeed = 14, kMovePlayRatePerStartSpeed = 0.8f, kMoveMaxPlayRate = 1.4f;
constexpr float kJumpClip = 0.7f, kSlideClip = 0.8f;  // seconds at play rate 1
// The part of a jump or slide that is ending and no longer counted on (seconds).
constexpr float kMoveEndSlack = 0.05f;
// Measured speeds outside this range are turns, knock-downs or revivals, not running.
constexpr float kSlowestRun = 5, kFastestRun = 60;
// Along the road a pickup is caught within its radius plus the body's.
constexpr float kPickupReach = 0.7f + kBodyRadius + 0.2f;
// The longest frame the timing margins allow for (30 frames per second):
// margins that hold for it hold for every faster rate, and choices made
// against them are the same at every rate.
constexpr float kLongestFrame = 1.0f / 30;
// A jump or slide clears a hazard by this much at each end (seconds).
constexpr float kMoveMargin = kLongestFrame + 0.02f;
// A lane press moves the runner from the frame after the next.
constexpr int kLaneLatencyFrames = 2;
// After a jump or slide the same move can start again this much later (seconds).
constexpr float kMoveRestart = 2 * kMoveEndSlack;
// An optional lane change is left out when a hazard comes this close to it in time (seconds).
constexpr float kOptionalGap = 1.2f;
// Steps when trying out press times (seconds).
constexpr float kPlanStep = 0.01f;

// Corners of a collider's volume in world space (spheres and capsules by their bounding box).
std::vector<Vec3> CornersOf(const Collider& collider) {
    Vec3 half;
    if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
        half = box->size * 0.5f;
    } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
        half = {sphere->radius, sphere->radius, sphere->radius};
    } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
        half = {capsule->radius, std::max(capsule->radius, capsule->height / 2), capsule->radius};
    }
    const Transform& at = collider.gameObject().transform();
    std::vector<Vec3> corners;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                corners.push_back(at.TransformPoint(collider.center + Vec3{sx * half.x, sy * half.y, sz * half.z}));
    return corners;
}

bool Usable(const Collider& collider) { return collider.enabled && collider.gameObject().activeInHierarchy(); }

// A hover pickup is passed by like a hazard: its speed-up would make the
// distance run hang on whether a frame happens to catch it.
bool ShowsHover(const GameObject& pickup) {
    const GameObject* hover = pickup.Find("Hover");
    return hover && hover->activeSelf();
}

}  // namespace

void Autopilot::Attach(World& world, uint64_t seed) {
    *this = Autopilot();
    world_ = &world;
    random_.Seed(seed);
}

void Autopilot::StartRun(const GameObject& runner) {
    World* world = world_;
    Random random = random_;
    const Loop loop = loop_;
    const int runsSeen = runsSeen_;
    *this = Autopilot();
    world_ = world;
    random_ = random;
    loop_ = loop;
    runsSeen_ = runsSeen + 1;
    runner_ = const_cast<GameObject&>(runner);
    runStartedAt_ = world_->time().time();
}

bool Autopilot::ClickIfShown(const char* path) {
    GameObject* object = world_->FindByPath(path);
    if (!object || !object->activeInHierarchy()) return false;
    Button* button = object->GetComponent<Button>();
    if (!button || !button->interactable) return false;
    button->Click();
    return true;
}

bool Autopilot::AnswerRunScreens() {
    const double now = world_->time().time();
    // A player reads a panel for a moment before pressing.
    constexpr double kReadingTime = 0.5;
    // An answer that brings no revive (no video to show) is given up after this long.
    constexpr double kAnswerPatience = 1.0;
    const GameObject* offer = world_->FindByPath(kRevivePanelPath);
    if (offer && offer->activeInHierarchy()) {
        if (offerAnsweredAt_ < 0) {
            offerAnsweredAt_ = now;
            if (loop_.revive == ReviveChoice::Stored) ClickIfShown(kUseReviveButtonPath);
            else if (loop_.revive == ReviveChoice::Video) ClickIfShown(kWatchVideoButtonPath);
            else ClickIfShown(kNoThanksButtonPath);
        } else if (now - offerAnsweredAt_ > kAnswerPatience) {
            ClickIfShown(kNoThanksButtonPath);
        }
        return true;
    }
    const GameObject* store = world_->FindByPath(kReviveStorePath);
    if (store && store->activeInHierarchy()) {
        // No revive stored: the autopilot buys none.
        ClickIfShown((std::string(kReviveStorePath) + "/Box/NoThanks").c_str());
        return true;
    }
    if (offerAnsweredAt_ >= 0) {
        // The offer closed with a revive: the run goes on, and so does the time to the next loss.
        offerAnsweredAt_ = -1;
        runStartedAt_ = now;
    }
    const GameObject* gameOver = world_->FindByPath(kGameOverPanelPath);
    if (gameOver && gameOver->activeInHierarchy()) {
        if (gameOverSeenAt_ < 0) gameOverSeenAt_ = now;
        if (now - gameOverSeenAt_ >= kReadingTime) ClickIfShown(kPlayAgainButtonPath);
        return true;
    }
    return false;
}

void Autopilot::Think() {
    if (!world_) return;
    const GameObject* runner = world_->FindWithTag("Player");
    if (!runner) return;
    if (runner_.get() != runner) StartRun(*runner);
    if (AnswerRunScreens()) return;
    const bool careless = loop_.loseAfter >= 0 && world_->time().time() - runStartedAt_ >= loop_.loseAfter;
    std::erase_if(zonesTaken_, [](const Ref<GameObject>& zone) { return !zone; });
    std::erase_if(chunkDraws_, [](const ChunkDraw& draw) { return !draw.chunk; });

    Observe(*runner);
    if (!runningSeen_ && speed_ > 0) {
        runningSeen_ = true;
        world_->log().Line("autopilot: run " + std::to_string(runsSeen_) + " is running");
    }
    if (careless) return;
    TakeTurns();
    DodgeHazards();
    ChangeLaneNowAndThen();
}

// Where the runner is, which way it runs, how fast, and where it stands across the road.
void Autopilot::Observe(const GameObject& runner) {
    const double now = world_->time().time();
    view_.position = runner.transform().position();
    const Vec3 facing = Flat(runner.transform().forward());
    view_.dt = lastTime_ >= 0 ? static_cast<float>(now - lastTime_) : 0.0f;
    MeasureSpeed(view_.position, facing, now);
    // From the swipe of a turn on, a player looks down the road it turns onto.
    if (turnPending_ && (Dot(facing, turnHeading_) > 0.999f || now - turnPressedAt_ > kTurnLookAhead))
        turnPending_ = false;
    view_.forward = turnPending_ ? turnHeading_ : facing;
    view_.right = Cross(Vec3::Up(), view_.forward);
    view_.turning = std::max(std::abs(view_.forward.x), std::abs(view_.forward.z)) < 0.999f;

    // The chunk under the runner: the one whose road holds its feet, the later one at a seam.
    const GameObject* chunk = nullptr;
    Vec3 local;
    world_->VisitObjects([&](GameObject& object) {
        if ((object.name() != "Road" && object.name() != "Junction") || !object.parent()) return;
        const Vec3 at = object.parent()->transform().InverseTransformPoint(view_.position);
        if (std::abs(at.x) > 5.5f || at.z < 0 || at.z >= 10) return;
        chunk = object.parent();
        local = at;
    });
    view_.onAlignedRoad = false;
    if (chunk) {
        EnterChunk(*chunk);
        const Transform& t = chunk->transform();
        const float along = std::abs(Dot(Flat(t.forward()), view_.forward));
        if (!view_.turning && along > 0.99f) {
            view_.offset = Dot(view_.position - t.TransformPoint({0, 0, local.z}), view_.right);
            view_.onAlignedRoad = true;
        } else if (!view_.turning && along < 0.01f && chunk->Find("Junction")) {
            // Turned in a junction: the road out runs across it through its middle.
            view_.offset = Dot(view_.position - t.TransformPoint({local.x, 0, kJunctionMiddle}), view_.right);
            view_.onAlignedRoad = true;
        }
    }
    TrackLane();
    SeeHazards();
    SeePickups();
}

// Units per second along the heading, ignoring frames that are turns, knock-downs or revivals.
void Autopilot::MeasureSpeed(const Vec3& position, const Vec3& forward, double now) {
    if (lastTime_ >= 0 && now > lastTime_ && Dot(forward, lastForward_) > 0.9999f) {
        const float measured = Dot(position - lastPosition_, forward) / static_cast<float>(now - lastTime_);
        if (measured > kSlowestRun && measured < kFastestRun) {
            speeds_[speedCount_++ % 3] = measured;
            const float a = speeds_[0], b = speeds_[1], c = speeds_[2];
            speed_ = speedCount_ < 3 ? measured : std::max(std::min(a, b), std::min(std::max(a, b), c));
        }
    }
    lastPosition_ = position;
    lastForward_ = forward;
    lastTime_ = now;
}

// The lane the runner heads for: the way it moves across, else the side it stands on.
void Autopilot::TrackLane() {
    if (!view_.onAlignedRoad) {
        lastOffsetKnown_ = false;
        return;
    }
    const float drift = lastOffsetKnown_ && view_.dt > 0 ? (view_.offset - lastOffset_) / view_.dt : 0.0f;
    lastOffset_ = view_.offset;
    lastOffsetKnown_ = true;
    // A press shows in the runner's movement only two frames later; until then the press is the lane.
    if (world_->time().time() - laneChangeAt_ < 0.1) return;
    if (std::abs(drift) > 2)
        lane_ = drift > 0 ? 1 : -1;
    else if (std::abs(view_.offset) > 1)
        lane_ = view_.offset > 0 ? 1 : -1;
}

// Every hazard at body height that is not yet behind the runner, with how fast it closes in.
void Autopilot::SeeHazards() {
    const float across = view_.onAlignedRoad ? view_.offset : static_cast<float>(lane_) * kLaneOffset;
    std::vector<Sighting> seen;
    hazards_.clear();
    for (const Collider* collider : world_->physics().colliders()) {
        const GameObject& object = collider->gameObject();
        const bool enemy = object.CompareTag("Enemy");
        if (!Usable(*collider) || !(enemy || (object.CompareTag("PickUp") && ShowsHover(object)))) continue;
        if (Distance(object.transform().position(), view_.position) > 100) continue;
        const Vec3 centre = object.transform().TransformPoint(collider->center);
        float approach = 0, drift = 0;
        for (const Sighting& before : sightings_)
            if (before.collider == collider && before.object.get() == &object && view_.dt > 0) {
                approach = std::max(0.0f, Dot(before.centre - centre, view_.forward) / view_.dt);
                drift = Dot(centre - before.centre, view_.right) / view_.dt;
            }
        seen.push_back({collider, Ref<GameObject>(const_cast<GameObject&>(object)), centre});

        Hazard h{1e9f, -1e9f, 1e9f, -1e9f, 1e9f, -1e9f, speed_ + approach, kDodgeEarliest, !enemy};
        if (approach > 1)
            h.dodgeEarliest = kDodgeEarliestMoving;
        else if (enemy && dynamic_cast<const CapsuleCollider*>(collider))
            h.dodgeEarliest = kDodgeEarliestEnemy;
        for (const Vec3& corner : CornersOf(*collider)) {
            const Vec3 d = corner - view_.position;
            const float along = Dot(d, view_.forward), side = Dot(d, view_.right) + across;
            h.near = std::min(h.near, along), h.far = std::max(h.far, along);
            h.left = std::min(h.left, side), h.right = std::max(h.right, side);
            h.low = std::min(h.low, d.y), h.high = std::max(h.high, d.y);
        }
        if (std::abs(drift) > 1) {
            // One that moves across the road is taken where it will be while the runner meets it.
            const float closing = std::max(h.closing, 1.0f);
            const float meet = std::max(0.0f, (h.near - kBodyRadius) / closing);
            const float leave = std::max(meet, (h.far + kBodyRadius) / closing);
            h.left += std::min(drift * meet, drift * leave);
            h.right += std::max(drift * meet, drift * leave);
        }
        if (h.high > 0 && h.low < kStandingTop && h.far > -kBodyRadius) hazards_.push_back(h);
    }
    sightings_ = std::move(seen);
    std::sort(hazards_.begin(), hazards_.end(), [](const Hazard& a, const Hazard& b) { return a.near < b.near; });
}

void Autopilot::SeePickups() {
    const float across = view_.onAlignedRoad ? view_.offset : static_cast<float>(lane_) * kLaneOffset;
    pickups_.clear();
    for (const Collider* collider : world_->physics().colliders()) {
        if (!collider->gameObject().CompareTag("PickUp") || !Usable(*collider)) continue;
        const Vec3 d = collider->gameObject().transform().TransformPoint(collider->center) - view_.position;
        const float along = Dot(d, view_.forward);
        if (along < -5 || along > 80) continue;
        pickups_.push_back({along, Dot(d, view_.right) + across, d.y});
    }
}

// Each chunk entered draws once, whether it uses the draw or not, so the
// draws follow the track and not the frames.
void Autopilot::EnterChunk(const GameObject& chunk) {
    const bool fresh = std::none_of(chunkDraws_.begin(), chunkDraws_.end(),
                                    [&](const ChunkDraw& draw) { return draw.chunk.get() == &chunk; });
    const float value = DrawFor(chunk);
    if (fresh && !chunk.Find("Junction") && value < kLaneChangeChance) laneChangeWanted_ = true;
}

float Autopilot::DrawFor(const GameObject& chunk) {
    for (const ChunkDraw& draw : chunkDraws_)
        if (draw.chunk.get() == &chunk) return draw.value;
    chunkDraws_.push_back({Ref<GameObject>(const_cast<GameObject&>(chunk)), random_.Value01()});
    return chunkDraws_.back().value;
}

// A player swipes once the runner is well inside a junction and still heading into it.
void Autopilot::TakeTurns() {
    for (const Collider* collider : world_->physics().colliders()) {
        const auto* box = dynamic_cast<const BoxCollider*>(collider);
        if (!box || !Usable(*box)) continue;
        const GameObject& zone = box->gameObject();
        if (!IsTurnZone(zone) || Handled(zone)) continue;
        if (Dot(view_.forward, Flat(zone.transform().forward())) < 0.99f) continue;
        const Vec3 local = zone.transform().InverseTransformPoint(view_.position) - box->center;
        const Vec3 half = box->size * 0.5f;
        if (std::abs(local.x) > half.x || local.z > half.z || local.z < kTurnPressDepth * half.z) continue;

        zonesTaken_.emplace_back(const_cast<GameObject&>(zone));
        bool left = zone.CompareTag("LTurn");
        if (zone.CompareTag("TurnZone")) left = DrawFor(zone.parent() ? *zone.parent() : zone) < 0.5f;
        Press(left ? "Left" : "Right");
        turnHeading_ = left ? -view_.right : view_.right;
        turnPending_ = true;
        turnPressedAt_ = world_->time().time();
        return;
    }
}

// Jump what is low enough, slide under what is high enough, else change lane
// in time. Each move is pressed in the frame nearest its ideal moment, so a
// slow frame rate is at most half a frame off.
void Autopilot::DodgeHazards() {
    if (view_.turning || view_.dt <= 0) return;
    const double now = world_->time().time();
    const float dt = view_.dt;
    const float target = static_cast<float>(lane_) * kLaneOffset;
    const float bandLeft = std::min(view_.offset, target) - kBodyHalfWidth;
    const float bandRight = std::max(view_.offset, target) + kBodyHalfWidth;
    enum class Move { Jump, Slide, Lane };
    struct Timed {
        Hazard hazard;
        float contact, pass;
        Move move;
    };
    std::vector<Timed> ahead;
    for (const Hazard& hazard : HazardsIn(bandLeft, bandRight)) {
        const float closing = std::max(hazard.closing, 1.0f);
        const Move move = hazard.low >= kSlideTop ? Move::Slide : hazard.high <= kJumpBottom ? Move::Jump : Move::Lane;
        ahead.push_back({hazard, (hazard.near - kBodyRadius) / closing, (hazard.far + kBodyRadius) / closing, move});
    }
    // An optional dodge gives way to a hazard in the lane that it would keep
    // the runner from dodging: one asking for the other of jump and slide, or
    // for the same one again too soon after (unless one move clears both). A
    // lane change goes along with either.
    const auto moveLength = [&](Move move) { return move == Move::Jump ? JumpTime() : SlideTime(); };
    const auto hinders = [&](const Timed& optional, const Timed& other) {
        if (other.hazard.optional) return false;
        if (optional.move == Move::Lane)
            return other.contact > optional.contact - kOptionalGap && other.contact < optional.pass + kOptionalGap;
        if (other.move == Move::Lane) return false;
        const Timed& first = other.contact < optional.contact ? other : optional;
        const Timed& second = &first == &other ? optional : other;
        if (first.move == second.move &&
            second.pass - first.contact + 2 * kMoveMargin <= moveLength(first.move))
            return false;
        return first.pass + moveLength(first.move) + kMoveRestart > second.contact - kMoveMargin;
    };
    const std::vector<Timed> all = ahead;
    std::erase_if(ahead, [&](const Timed& t) {
        return t.hazard.optional &&
               std::any_of(all.begin(), all.end(), [&](const Timed& other) { return hinders(t, other); });
    });
    for (size_t i = 0; i < ahead.size(); ++i) {
        const Timed& next = ahead[i];
        if (next.move == Move::Lane) {
            DodgeByLaneChange(next.hazard, next.contact, next.pass);
            return;
        }
        const bool jump = next.move == Move::Jump;
        double& until = jump ? jumpUntil_ : slideUntil_;
        if (now + next.pass < until) continue;  // the move under way already clears it
        // The same move is not pressed again while one is under way: the runner would ignore it.
        if (now < until + kMoveRestart) return;
        const float length = moveLength(next.move);
        // One move for the hazards that follow close enough to fit in it: the
        // runner cannot start the same move again until this one is over.
        float pass = next.pass;
        for (size_t j = i + 1; j < ahead.size() && ahead[j].move == next.move; ++j)
            if (ahead[j].pass - next.contact + 2 * kMoveMargin <= length) pass = std::max(pass, ahead[j].pass);
        if (ChooseMoveTime(next.contact, pass, length) > dt / 2) return;  // a later frame is nearer the chosen moment
        Press(jump ? "Up" : "Down");
        until = now + dt + length;
        return;
    }
}

// The move takes hold after this frame. Of the press times that clear the
// hazard with a frame to spare, it takes the one whose start and end are
// furthest from pickups in the lane (there a frame more or less would decide
// whether one is caught), then the one that centres the move on the hazard.
float Autopilot::ChooseMoveTime(float contact, float pass, float length) const {
    const float latency = view_.dt;
    const float margin = kMoveMargin;
    const float ideal = (contact + pass) / 2 - latency - length / 2;
    const float earliest = std::max(0.0f, pass + margin - latency - length);
    const float latest = contact - margin - latency;
    if (latest < earliest) return std::max(0.0f, std::min(ideal, latest));
    float best = std::clamp(ideal, earliest, latest);
    const auto edges = [&](float at) {
        const float start = speed_ * (at + latency);
        return PickupsAtEdges(start, start + speed_ * length);
    };
    int bestCount = edges(best);
    for (float at = earliest; at <= latest && bestCount > 0; at += kPlanStep) {
        const int count = edges(at);
        if (count < bestCount || (count == bestCount && std::abs(at - ideal) < std::abs(best - ideal)))
            best = at, bestCount = count;
    }
    return best;
}

int Autopilot::PickupsAtEdges(float start, float end) const {
    const float centre = static_cast<float>(lane_) * kLaneOffset;
    const float band = kPickupReach + 2 * speed_ * kLongestFrame;
    int count = 0;
    for (const Pickup& pickup : pickups_)
        if (std::abs(pickup.across - centre) < kBodyHalfWidth + 0.7f &&
            (std::abs(pickup.along - start) < band || std::abs(pickup.along - end) < band))
            ++count;
    return count;
}

// Moves to the other lane when the hazard is close enough and the other lane
// is free for as long as it takes to pass; of the moments allowed, the
// earliest whose crossing passes no pickup.
void Autopilot::DodgeByLaneChange(const Hazard& hazard, float contactTime, float passTime) {
    const float dt = view_.dt;
    const float here = static_cast<float>(lane_) * kLaneOffset;
    // Already heading for a lane the hazard does not reach.
    if (hazard.right <= here - kBodyHalfWidth || hazard.left >= here + kBodyHalfWidth) return;
    if (contactTime - dt / 2 > hazard.dodgeEarliest || InTurnZone()) return;
    // A lane change under way is seen through; a player does not swerve back at once.
    if (world_->time().time() - laneChangeAt_ < kLaneChangeTime) return;
    const int side = -lane_;
    const float there = static_cast<float>(side) * kLaneOffset;
    for (const Hazard& other : HazardsIn(there - kBodyHalfWidth, there + kBodyHalfWidth)) {
        const float closing = std::max(other.closing, 1.0f);
        const bool passable = other.low >= kSlideTop || other.high <= kJumpBottom;
        if (!passable && (other.near - kBodyRadius) / closing < passTime + 0.3f) return;
    }
    const float latency = static_cast<float>(kLaneLatencyFrames) * dt;
    const float crossing = speed_ * (kLaneChangeTime + kLongestFrame);
    const float band = kPickupReach + speed_ * kLongestFrame;
    float chosen = std::max(0.0f, contactTime - hazard.dodgeEarliest);
    const float latest = contactTime - kDodgeLatest;
    int chosenCount = 1 << 20;
    for (float at = chosen; at <= latest; at += kPlanStep) {
        const float start = speed_ * (at + latency);
        const int count = PickupsBetween(start - band, start + crossing + band);
        if (count < chosenCount) chosen = at, chosenCount = count;
        if (count == 0) break;
    }
    if (chosen > dt / 2) return;
    PressLane(side);
}

// Now and then, where the track asked for it, the runner changes lane, but
// only on a clear stretch: nothing ahead in either lane, no turn coming, and
// no pickup to be caught or missed halfway across.
void Autopilot::ChangeLaneNowAndThen() {
    if (!laneChangeWanted_ || !view_.onAlignedRoad) return;
    if (std::abs(view_.offset - static_cast<float>(lane_) * kLaneOffset) > 0.05f) return;
    if (TurnZoneNear(kQuietBeforeTurn)) return;
    for (const Hazard& hazard : hazards_)
        if (hazard.near < kClearAhead) return;
    const float crossing = speed_ * (kLaneLatencyFrames * kLongestFrame + kLaneChangeTime + kLongestFrame);
    if (PickupsBetween(-kPickupReach, crossing + kPickupReach) > 0) return;
    laneChangeWanted_ = false;
    PressLane(-lane_);
}

std::vector<Autopilot::Hazard> Autopilot::HazardsIn(float left, float right) const {
    std::vector<Hazard> found;
    for (const Hazard& hazard : hazards_)
        if (hazard.right > left && hazard.left < right) found.push_back(hazard);
    return found;
}

int Autopilot::PickupsBetween(float nearAlong, float farAlong) const {
    int count = 0;
    for (const Pickup& pickup : pickups_)
        if (pickup.along > nearAlong && pickup.along < farAlong && std::abs(pickup.across) < 2 * kLaneOffset + 1)
            ++count;
    return count;
}

bool Autopilot::TurnZoneNear(float distance) const {
    for (const Collider* collider : world_->physics().colliders()) {
        const GameObject& object = collider->gameObject();
        if (IsTurnZone(object) && object.activeInHierarchy() &&
            Distance(object.transform().position(), view_.position) < distance)
            return true;
    }
    return false;
}

bool Autopilot::InTurnZone() const {
    for (const Collider* collider : world_->physics().colliders()) {
        const auto* box = dynamic_cast<const BoxCollider*>(collider);
        if (!box || !Usable(*box) || !IsTurnZone(box->gameObject())) continue;
        const Transform& zone = box->gameObject().transform();
        if (Dot(view_.forward, Flat(zone.forward())) < 0.99f) continue;
        const Vec3 local = zone.InverseTransformPoint(view_.position) - box->center;
        const Vec3 half = box->size * 0.5f;
        if (std::abs(local.x) <= half.x && local.z >= -half.z - 2 && local.z <= half.z) return true;
    }
    return false;
}

bool Autopilot::Handled(const GameObject& zone) const {
    return std::any_of(zonesTaken_.begin(), zonesTaken_.end(),
                       [&](const Ref<GameObject>& taken) { return taken.get() == &zone; });
}

float Autopilot::JumpTime() const {
    const float rate = std::clamp(speed_ / kMoveStartSpeed * kMovePlayRatePerStartSpeed,
                                  kMovePlayRatePerStartSpeed, kMoveMaxPlayRate);
    return kJumpClip / rate - kMoveEndSlack;
}

float Autopilot::SlideTime() const {
    const float rate = std::clamp(speed_ / kMoveStartSpeed * kMovePlayRatePerStartSpeed,
                                  kMovePlayRatePerStartSpeed, kMoveMaxPlayRate);
    return kSlideClip / rate - kMoveEndSlack;
}

void Autopilot::PressLane(int side) {
    Press(side < 0 ? "Left" : "Right");
    lane_ = side;
    laneChangeAt_ = world_->time().time();
}

void Autopilot::Press(const char* button) {
    world_->input().PressButton(button);
    // A tap of the button: released again before the next frame's input.
    world_->input().ReleaseButton(button);
}

}  // namespace qv
