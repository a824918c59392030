#include "app/autopilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "common/object_names.h"
#include "common/tags.h"
#include "content/screens/loss_replay_view.h"
#include "content/screens/run_screens.h"
#include "content/tuning.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "runner/player_movement.h"
#include "screens/loss_replay_ui.h"
#include "services/desktop_advertising.h"
#include "services/install_services.h"

namespace qv {

namespace {

bool IsTurnZone(const GameObject& object) {
    return object.CompareTag(tag::kTurnZone) || object.CompareTag(tag::kLTurn) || object.CompareTag(tag::kRTurn);
}

Vec3 Flat(const Vec3& v) { return Normalized(Vec3{v.x, 0, v.z}); }

// The runner as a player learns it by playing: its body relative to its feet
// (running, sliding, jumping, with a margin), where the lanes are and how
// long its moves last. The numbers are the game's own, read from its rules
// and tuning; the autopilot still only looks at the scene and presses buttons.
using Runner = PlayerMovement;
constexpr float kBodyRadius = tuning::kCapsuleRadius;
constexpr float kBodyHalfWidth = kBodyRadius + 0.45f;
constexpr float kSlideTop = Runner::kSlideCapsuleHeight + 0.15f;
constexpr float kJumpBottom = Runner::kJumpCapsuleCentre - Runner::kCapsuleHeight / 2 - 0.1f;
constexpr float kStandingTop = Runner::kCapsuleHeight;
constexpr float kLaneOffset = tuning::kLaneSize;  // lanes either side of the road's centre line
constexpr float kLaneChangeTime = 2 * tuning::kLaneSize / tuning::kLaneSwapSpeed;
constexpr float kJunctionMiddle = tuning::kChunkLength / 2;
// A chunk's road as the runner's feet find it: this far either side of its centre line.
constexpr float kRoadReach = tuning::kRoadHalfWidth + 0.5f;
// A turn swings the runner round in 0.2 s; a swipe that did not turn is forgotten after this (seconds).
constexpr float kTurnLookAhead = 0.5f;  // the exits of a junction leave halfway along it
// Jump and slide play faster as the runner speeds up: 0.8 times at the start speed, up to 1.4 times.
constexpr float kMoveStartSpeed = tuning::kMinSpeed;
constexpr float kMovePlayRatePerStartSpeed = Runner::kJumpSlideSpeedPerMinSpeed;
constexpr float kMoveMaxPlayRate = Runner::kMaxJumpSlideSpeed;
constexpr float kJumpClip = tuning::kJumpClip, kSlideClip = tuning::kSlideClip;  // seconds at play rate 1
// The part of a jump or slide that is ending and no longer counted on (seconds).
constexpr float kMoveEndSlack = 0.05f;
// Measured speeds outside this range are turns, knock-downs or revivals, not running.
constexpr float kSlowestRun = 5, kFastestRun = 60;
// Along the road a pickup is caught within its radius plus the body's.
constexpr float kPickupReach = tuning::kPickupRadius + kBodyRadius + 0.2f;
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
// A turn zone or chunk this far from the runner is behind it or not yet reached (units).
constexpr float kForgetDistance = 60;
// A turn zone that moved this far since it was swiped in was handed out again (or shifted) (units).
constexpr float kMovedDistance = 1;
// A move of the runner longer than this between frames is the world being shifted (units).
constexpr float kJumpDistance = 25;

// Half the size of a collider's volume along its own axes (spheres and capsules by their bounding box).
Vec3 HalfOf(const Collider& collider, Collider::Shape shape) {
    Vec3 half;
    switch (shape) {
        case Collider::Shape::Box: half = static_cast<const BoxCollider&>(collider).size * 0.5f; break;
        case Collider::Shape::Sphere: {
            const float r = static_cast<const SphereCollider&>(collider).radius;
            half = {r, r, r};
            break;
        }
        case Collider::Shape::Capsule: {
            const auto& capsule = static_cast<const CapsuleCollider&>(collider);
            half = {capsule.radius, std::max(capsule.radius, capsule.height / 2), capsule.radius};
            break;
        }
    }
    return half;
}

bool Usable(const Collider& collider) { return collider.enabled && collider.gameObject().activeInHierarchy(); }

// The collider as a box, or nullptr: its shape says, no cast through the class tree needed.
const BoxCollider* AsBox(const Collider* collider) {
    return collider->shape() == Collider::Shape::Box ? static_cast<const BoxCollider*>(collider) : nullptr;
}

// A hover pickup is passed by like a hazard: its speed-up would make the
// distance run hang on whether a frame happens to catch it.
bool ShowsHover(const GameObject* hoverItem) { return hoverItem && hoverItem->activeSelf(); }

// A pickup's hover item: its first part of that name not destroyed (a direct look at its few
// parts, without taking the name apart as a path).
const GameObject* HoverItemOf(const GameObject& pickup) {
    for (const auto& part : pickup.children())
        if (!part->destroyed() && part->name() == object_name::kHoverItem) return part.get();
    return nullptr;
}

}  // namespace

void Autopilot::Attach(World& world, uint64_t seed) {
    *this = Autopilot();
    world_ = &world;
    random_.Seed(seed);
    // Room for more than a screenful of hazards and pickups, taken once.
    constexpr size_t kRoom = 64;
    sightings_.reserve(kRoom), seenScratch_.reserve(kRoom), hazards_.reserve(kRoom), pickups_.reserve(kRoom);
    bandScratch_.reserve(kRoom), otherLaneScratch_.reserve(kRoom), aheadScratch_.reserve(kRoom), allScratch_.reserve(kRoom);
    inLaneScratch_.reserve(kRoom);
    // Room for every collider and chunk of a run's scene, so that sorting them out again allocates nothing.
    constexpr size_t kSceneRoom = 256;
    sights_.chunks.reserve(kSceneRoom), sights_.hazards.reserve(kSceneRoom);
    sights_.turnZones.reserve(kSceneRoom), sights_.turnBoxes.reserve(kSceneRoom);
}

void Autopilot::StartRun(const GameObject& runner) {
    World* world = world_;
    Random random = random_;
    const Loop loop = loop_;
    const int runsSeen = runsSeen_;
    Sights sights = std::move(sights_);
    Attach(*world, 0);
    sights_ = std::move(sights);
    random_ = random;
    loop_ = loop;
    runsSeen_ = runsSeen + 1;
    runner_ = const_cast<GameObject&>(runner);
    runStartedAt_ = world_->time().time();
}

bool Autopilot::ClickIfShown(std::string_view path) {
    GameObject* object = world_->FindByPath(path);
    if (!object || !object->activeInHierarchy()) return false;
    Button* button = object->GetComponent<Button>();
    if (!button || !button->interactable) return false;
    // Like a finger: the click runs at the frame's input phase.
    world_->widgetActions().Click(*button);
    return true;
}

bool Autopilot::AnswerRunScreens() {
    const double now = world_->time().time();
    // A player reads a panel for a moment before pressing.
    constexpr double kReadingTime = 0.5;
    // An answer that brings no revive (no video to show) is given up after this long.
    constexpr double kAnswerPatience = 1.0;
    const GameObject* offer = sights_.reviveOffer;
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
    const GameObject* store = sights_.reviveStore;
    if (store && store->activeInHierarchy()) {
        // No revive stored: the autopilot buys none.
        ClickIfShown(std::string(kReviveStorePath) + "/Box/NoThanks");
        return true;
    }
    if (offerAnsweredAt_ >= 0) {
        // The offer closed with a revive: the run goes on, and so does the time to the next loss.
        offerAnsweredAt_ = -1;
        runStartedAt_ = now;
    }
    const LossReplayUI* lossReplay = LossReplayUI::instance(*world_).get();
    if (lossReplay && lossReplay->isOpen()) {
        // Watched for as long as a whole film plays, whatever was recorded: the autopilot's
        // presses must not depend on the recorder, which only a window turns on.
        constexpr double kWatching = FlightRecorder::kFilmSeconds / LossReplayUI::kSpeed + kReadingTime;
        if (now - gameOverSeenAt_ >= kWatching && ClickIfShown(kLossReplayCloseButtonPath)) {
            world_->log().Line("autopilot: watched why the run was lost, closed it");
            gameOverSeenAt_ = now;
        }
        return true;
    }
    const GameObject* gameOver = sights_.gameOver;
    if (gameOver && gameOver->activeInHierarchy()) {
        if (gameOverSeenAt_ < 0) gameOverSeenAt_ = now;
        if (now - gameOverSeenAt_ < kReadingTime) return true;
        if (loop_.watchLoss && !lossWatched_) {
            lossWatched_ = ClickIfShown(kWhyButtonPath);
            gameOverSeenAt_ = now;
        } else {
            ClickIfShown(kPlayAgainButtonPath);
        }
        return true;
    }
    return false;
}

bool Autopilot::CloseWatchedAdvertisement() {
    // The service stays for the session: it is cast again only when another one took its place.
    const Advertising* service = Advertising::instance(*world_).get();
    if (service != adsSeen_.get()) {
        adsSeen_ = const_cast<Advertising*>(service);
        desktopAds_ = dynamic_cast<const DesktopAdvertising*>(service);
    }
    const DesktopAdvertising* ads = service ? desktopAds_ : nullptr;
    if (!ads || !ads->showing()) return false;
    if (ads->watched()) ClickIfShown(std::string(kServicesObjectName) + "/AdvertisementOverlay/Close");
    return true;
}

void Autopilot::Sights::Target::PlaceAgain() {
    placedAt = transform->placementVersion();
    placedOffset = collider->center;
    centre = transform->TransformPoint(placedOffset);
}

const std::array<Vec3, 8>& Autopilot::Sights::Target::Corners() {
    const Transform& at = *transform;
    const uint64_t placement = at.placementVersion();
    const Vec3 half = HalfOf(*collider, shape);
    if (placement == cornersAt && std::memcmp(&collider->center, &cornersOffset, sizeof(Vec3)) == 0 &&
        std::memcmp(&half, &cornersHalf, sizeof(Vec3)) == 0)
        return corners;
    cornersAt = placement;
    cornersOffset = collider->center;
    cornersHalf = half;
    size_t n = 0;
    for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f})
                corners[n++] = at.TransformPoint(cornersOffset + Vec3{sx * half.x, sy * half.y, sz * half.z});
    return corners;
}

void Autopilot::Sights::Chunk::Measure() {
    const Transform& at = root->transform();
    placedAt = at.placementVersion();
    const Quat turn = at.rotation();
    const Vec3 scale = at.lossyScale();
    // Flattened along an axis, every point counts as on it there: only the exact test tells.
    constexpr float kThinnest = 1e-3f;
    upright = turn.x == 0 && turn.z == 0 && std::abs(turn.y * turn.y + turn.w * turn.w - 1) < kThinnest &&
              std::abs(scale.x) > kThinnest && std::abs(scale.z) > kThinnest;
    origin = at.position();
    reach = std::abs(scale.x) * kRoadReach + std::abs(scale.z) * tuning::kChunkLength + 1;
}

void Autopilot::LookAround() {
    const uint64_t tree = world_->treeVersion(), registry = world_->physics().registryVersion();
    const bool treeChanged = sights_.treeVersion != tree, registryChanged = sights_.registryVersion != registry;
    sights_.treeVersion = tree;
    sights_.registryVersion = registry;
    if (treeChanged) SortOutTree();
    if (registryChanged) {
        SortOutColliders();
    } else if (treeChanged) {
        // The same colliders on the same objects, whose tags are given when they are made: only
        // a pickup's parts may have changed.
        for (Sights::Target& target : sights_.hazards)
            if (!target.enemy) target.hover = HoverItemOf(*target.object);
    }
}

void Autopilot::SortOutTree() {
    sights_.reviveOffer = world_->FindByPath(kRevivePanelPath);
    sights_.reviveStore = world_->FindByPath(kReviveStorePath);
    sights_.gameOver = world_->FindByPath(kGameOverPanelPath);
    // Chunks lie at the roots of the scene with their road slab (or junction) among their own parts.
    sights_.chunks.clear();
    for (const Scene* scene : {&world_->activeScene(), &world_->keptScene()}) {
        for (const auto& root : scene->roots()) {
            // One look through the parts: a road slab or junction (destroyed or not) makes it a
            // chunk; a junction not destroyed makes it a junction chunk.
            bool road = false, junction = false;
            for (const auto& part : root->children()) {
                const bool isJunction = part->name() == object_name::kJunction;
                road = road || isJunction || part->name() == object_name::kRoad;
                junction = junction || (isJunction && !part->destroyed());
                if (junction) break;
            }
            if (!road) continue;
            Sights::Chunk& chunk = sights_.chunks.emplace_back();
            chunk.root = root.get();
            chunk.junction = junction;
        }
    }
}

void Autopilot::SortOutColliders() {
    sights_.hazards.clear(), sights_.turnZones.clear(), sights_.turnBoxes.clear();
    for (const Collider* collider : world_->physics().colliders()) {
        const GameObject& object = collider->gameObject();
        const bool enemy = object.CompareTag(tag::kEnemy), pickup = object.CompareTag(tag::kPickUp);
        if (enemy || pickup) {
            Sights::Target& target = sights_.hazards.emplace_back();
            target.collider = collider;
            target.object = &object;
            target.transform = &object.transform();
            target.shape = collider->shape();
            target.hover = pickup ? HoverItemOf(object) : nullptr;
            target.enemy = enemy;
        }
        if (!IsTurnZone(object)) continue;
        sights_.turnZones.push_back(collider);
        if (const BoxCollider* box = AsBox(collider)) sights_.turnBoxes.push_back(box);
    }
}

void Autopilot::Think() {
    if (!world_) return;
    LookAround();
    if (CloseWatchedAdvertisement()) return;
    const GameObject* runner = world_->FindWithTag(tag::kPlayer);
    if (!runner) return;
    if (runner_.get() != runner) StartRun(*runner);
    if (AnswerRunScreens()) return;
    const bool careless = loop_.loseAfter >= 0 && world_->time().time() - runStartedAt_ >= loop_.loseAfter;
    // Pooled chunks come round again: one far from the runner is forgotten, so it counts afresh when it returns.
    const Vec3 at = runner->transform().position();
    const auto gone = [&](const Ref<GameObject>& object) {
        return !object || Distance(object->transform().position(), at) > kForgetDistance;
    };
    std::erase_if(zonesTaken_, [&](const TakenZone& taken) {
        return gone(taken.zone) || Distance(taken.zone->transform().position(), taken.at) > kMovedDistance;
    });
    std::erase_if(chunkDraws_, [&](const ChunkDraw& draw) { return gone(draw.chunk); });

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
    // A world shift moves everything at once: what was seen before it tells no speed.
    if (lastTime_ >= 0 && Distance(view_.position, lastPosition_) > kJumpDistance) sightings_.clear();
    const Vec3 facing = Flat(runner.transform().forward());
    view_.dt = lastTime_ >= 0 ? static_cast<float>(now - lastTime_) : 0.0f;
    view_.sinking = view_.dt > 0 ? std::max(0.0f, (lastPosition_.y - view_.position.y) / view_.dt) : 0.0f;
    MeasureSpeed(view_.position, facing, now);
    // From the swipe of a turn on, a player looks down the road it turns onto.
    if (turnPending_ && (Dot(facing, turnHeading_) > 0.999f || now - turnPressedAt_ > kTurnLookAhead))
        turnPending_ = false;
    view_.forward = turnPending_ ? turnHeading_ : facing;
    view_.right = Cross(Vec3::Up(), view_.forward);
    view_.turning = std::max(std::abs(view_.forward.x), std::abs(view_.forward.z)) < 0.999f;

    // The chunk under the runner: the one whose road holds its feet, the later one at a seam.
    const Sights::Chunk* chunkSeen = nullptr;
    Vec3 local;
    for (Sights::Chunk& candidate : sights_.chunks) {
        // A pooled chunk switched off may still stand where the road is now.
        if (!candidate.root->activeInHierarchy() || !candidate.MayHold(view_.position)) continue;
        const Vec3 at = candidate.root->transform().InverseTransformPoint(view_.position);
        if (std::abs(at.x) > kRoadReach || at.z < 0 || at.z >= tuning::kChunkLength) continue;
        chunkSeen = &candidate;
        local = at;
    }
    view_.onAlignedRoad = false;
    view_.chunkAlong = -1;
    if (chunkSeen) {
        const GameObject* chunk = chunkSeen->root;
        EnterChunk(*chunk, chunkSeen->junction);
        const Transform& t = chunk->transform();
        const float along = std::abs(Dot(Flat(t.forward()), view_.forward));
        if (!view_.turning && along > 0.99f) {
            view_.offset = Dot(view_.position - t.TransformPoint({0, 0, local.z}), view_.right);
            view_.onAlignedRoad = true;
            if (Dot(Flat(t.forward()), view_.forward) > 0) view_.chunkAlong = local.z;
        } else if (!view_.turning && along < 0.01f && chunkSeen->junction) {
            // Turned in a junction: the road out runs across it through its middle.
            view_.offset = Dot(view_.position - t.TransformPoint({local.x, 0, kJunctionMiddle}), view_.right);
            view_.onAlignedRoad = true;
        }
    }
    TrackLane();
    SeeHazardsAndPickups();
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

// One look along the enemies and pickups in play, in the registry's order: each is placed once
// for both lists; a pickup counts from a little behind the runner to well ahead.
void Autopilot::SeeHazardsAndPickups() {
    const float across = view_.onAlignedRoad ? view_.offset : static_cast<float>(lane_) * kLaneOffset;
    std::vector<Sighting>& seen = seenScratch_;
    seen.clear();
    hazards_.clear();
    pickups_.clear();
    for (Sights::Target& target : sights_.hazards) {
        if (!target.collider->enabled || !target.object->activeInHierarchy()) continue;
        if (!target.enemy) {
            target.Place();
            const Vec3 d = target.centre - view_.position;
            const float along = Dot(d, view_.forward);
            if (!(along < -5 || along > 80)) pickups_.push_back({along, Dot(d, view_.right) + across, d.y});
        }
        if (target.enemy || ShowsHover(target.hover)) SeeHazard(target, across, seen);
    }
    sightings_.swap(seen);
    std::sort(hazards_.begin(), hazards_.end(), [](const Hazard& a, const Hazard& b) { return a.near < b.near; });
}

// A hazard at body height that is not yet behind the runner, with how fast it closes in.
void Autopilot::SeeHazard(Sights::Target& target, float across, std::vector<Sighting>& seen) {
    const Collider* collider = target.collider;
    const GameObject& object = *target.object;
    const bool enemy = target.enemy;
    if (Distance(object.transform().position(), view_.position) > 100) return;
    target.Place();
    const Vec3 centre = target.centre;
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
    else if (enemy && target.shape == Collider::Shape::Capsule)
        h.dodgeEarliest = kDodgeEarliestEnemy;
    for (const Vec3& corner : target.Corners()) {
        const Vec3 d = corner - view_.position;
        const float along = Dot(d, view_.forward), side = Dot(d, view_.right) + across;
        h.near = std::min(h.near, along), h.far = std::max(h.far, along);
        h.left = std::min(h.left, side), h.right = std::max(h.right, side);
        h.low = std::min(h.low, d.y), h.high = std::max(h.high, d.y);
    }
    if (view_.sinking > 0) {
        // Coming down after a hover, the runner meets it from where it will be by then: what
        // lies below its feet now may stand at its height at the meeting.
        const float meet = std::max(0.0f, (h.near - kBodyRadius) / std::max(h.closing, 1.0f));
        const float drop = std::min(view_.sinking * meet, std::max(0.0f, view_.position.y - Runner::kRestHeight));
        h.low += drop, h.high += drop;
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

// Each chunk entered draws once, whether it uses the draw or not, so the
// draws follow the track and not the frames.
void Autopilot::EnterChunk(const GameObject& chunk, bool junction) {
    const bool fresh = std::none_of(chunkDraws_.begin(), chunkDraws_.end(),
                                    [&](const ChunkDraw& draw) { return draw.chunk.get() == &chunk; });
    const float value = DrawFor(chunk);
    if (fresh && !junction && value < kLaneChangeChance) laneChangeWanted_ = true;
}

float Autopilot::DrawFor(const GameObject& chunk) {
    for (const ChunkDraw& draw : chunkDraws_)
        if (draw.chunk.get() == &chunk) return draw.value;
    chunkDraws_.push_back({Ref<GameObject>(const_cast<GameObject&>(chunk)), random_.Value01()});
    return chunkDraws_.back().value;
}

// A player swipes once the runner is well inside a junction and still heading into it.
void Autopilot::TakeTurns() {
    for (const BoxCollider* box : sights_.turnBoxes) {
        if (!Usable(*box)) continue;
        const GameObject& zone = box->gameObject();
        if (Handled(zone)) continue;
        if (Dot(view_.forward, Flat(zone.transform().forward())) < 0.99f) continue;
        const Vec3 local = zone.transform().InverseTransformPoint(view_.position) - box->center;
        const Vec3 half = box->size * 0.5f;
        if (std::abs(local.x) > half.x || local.z > half.z || local.z < -half.z) continue;
        // The swipe turns the runner after this frame's run, a step further
        // on: pressed in the frame that puts the turn nearest its point, the
        // way lost to a late turn is the same at every frame rate.
        const float step = speed_ * view_.dt;
        if (local.z + step < kTurnPressDepth * half.z - step / 2) continue;

        zonesTaken_.push_back({Ref<GameObject>(const_cast<GameObject&>(zone)), zone.transform().position()});
        bool left = zone.CompareTag(tag::kLTurn);
        if (zone.CompareTag(tag::kTurnZone)) left = DrawFor(zone.parent() ? *zone.parent() : zone) < 0.5f;
        Press(left ? button::kLeft : button::kRight);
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
    std::vector<Timed>& ahead = aheadScratch_;
    ahead.clear();
    HazardsIn(bandLeft, bandRight, bandScratch_);
    for (const Hazard& hazard : bandScratch_) {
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
    std::vector<Timed>& all = allScratch_;
    all.assign(ahead.begin(), ahead.end());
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
        // When it cannot start again in time (a missile fired while the runner slides under a
        // barrier before its launcher comes just after the slide), the other lane is the way out.
        if (now < until + kMoveRestart) {
            if (until + kMoveRestart - now > next.contact - kMoveMargin - dt)
                DodgeByLaneChange(next.hazard, next.contact, next.pass);
            return;
        }
        const float length = moveLength(next.move);
        // One move for the hazards that follow close enough to fit in it: the
        // runner cannot start the same move again until this one is over.
        float pass = next.pass;
        for (size_t j = i + 1; j < ahead.size() && ahead[j].move == next.move; ++j)
            if (ahead[j].pass - next.contact + 2 * kMoveMargin <= length) pass = std::max(pass, ahead[j].pass);
        if (ChooseMoveTime(next.contact, pass, length) > dt / 2) return;  // a later frame is nearer the chosen moment
        Press(jump ? button::kUp : button::kDown);
        until = now + dt + length;
        return;
    }
}

// The move takes hold after this frame. Of the press times that clear the
// hazard with a frame to spare, it takes the one whose start and end are
// furthest from pickups in the lane (there a frame more or less would decide
// whether one is caught), then the one that centres the move on the hazard.
float Autopilot::ChooseMoveTime(float contact, float pass, float length) {
    const float latency = view_.dt;
    const float margin = kMoveMargin;
    const float ideal = (contact + pass) / 2 - latency - length / 2;
    const float earliest = std::max(0.0f, pass + margin - latency - length);
    const float latest = contact - margin - latency;
    if (latest < earliest) return std::max(0.0f, std::min(ideal, latest));
    float best = std::clamp(ideal, earliest, latest);
    // The pickups in the runner's lane, sorted out once for every press time tried; of those only
    // the ones that some press time between earliest and latest can bring near either end of the
    // move (a unit to spare for rounding): the others count for no press time.
    const float centre = static_cast<float>(lane_) * kLaneOffset;
    const float band = kPickupReach + 2 * speed_ * kLongestFrame;
    const float reachFrom = speed_ * (earliest + latency) - band - 1;
    const float reachTo = speed_ * (latest + latency) + speed_ * length + band + 1;
    std::vector<Pickup>& inLane = inLaneScratch_;
    inLane.clear();
    for (const Pickup& pickup : pickups_)
        if (std::abs(pickup.across - centre) < kBodyHalfWidth + 0.7f && pickup.along >= reachFrom &&
            pickup.along <= reachTo)
            inLane.push_back(pickup);
    const auto edges = [&](float at) {
        const float start = speed_ * (at + latency);
        return PickupsAtEdges(inLane, start, start + speed_ * length, band);
    };
    int bestCount = edges(best);
    for (float at = earliest; at <= latest && bestCount > 0; at += kPlanStep) {
        const int count = edges(at);
        if (count < bestCount || (count == bestCount && std::abs(at - ideal) < std::abs(best - ideal)))
            best = at, bestCount = count;
    }
    return best;
}

int Autopilot::PickupsAtEdges(const std::vector<Pickup>& inLane, float start, float end, float band) {
    int count = 0;
    for (const Pickup& pickup : inLane)
        if (std::abs(pickup.along - start) < band || std::abs(pickup.along - end) < band) ++count;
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
    HazardsIn(there - kBodyHalfWidth, there + kBodyHalfWidth, otherLaneScratch_);
    for (const Hazard& other : otherLaneScratch_) {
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
// no pickup to be caught or missed halfway across. The stretch is judged at
// fixed steps along the chunk, as from the step itself, in the frame nearest
// it: judged from wherever a frame happens to stand, a short clear stretch
// would be taken at one frame rate and missed at another.
void Autopilot::ChangeLaneNowAndThen() {
    if (!laneChangeWanted_ || !view_.onAlignedRoad || view_.chunkAlong < 0) return;
    const float point = std::round(view_.chunkAlong / kLaneChangeGrid) * kLaneChangeGrid;
    if (point <= 0 || point >= tuning::kChunkLength) return;
    const float shift = point - view_.chunkAlong;
    if (std::abs(shift) > speed_ * view_.dt / 2) return;  // a nearer frame judges this step
    if (std::abs(view_.offset - static_cast<float>(lane_) * kLaneOffset) > 0.05f) return;
    if (TurnZoneNear(view_.position + view_.forward * shift, kQuietBeforeTurn)) return;
    for (const Hazard& hazard : hazards_)
        if (hazard.near - shift < kClearAhead && hazard.far - shift > -kBodyRadius) return;
    const float crossing = speed_ * (kLaneLatencyFrames * kLongestFrame + kLaneChangeTime + kLongestFrame);
    if (PickupsBetween(shift - kPickupReach, shift + crossing + kPickupReach) > 0) return;
    laneChangeWanted_ = false;
    PressLane(-lane_);
}

void Autopilot::HazardsIn(float left, float right, std::vector<Hazard>& found) const {
    found.clear();
    for (const Hazard& hazard : hazards_)
        if (hazard.right > left && hazard.left < right) found.push_back(hazard);
}

int Autopilot::PickupsBetween(float nearAlong, float farAlong) const {
    int count = 0;
    for (const Pickup& pickup : pickups_)
        if (pickup.along > nearAlong && pickup.along < farAlong && std::abs(pickup.across) < 2 * kLaneOffset + 1)
            ++count;
    return count;
}

bool Autopilot::TurnZoneNear(const Vec3& from, float distance) const {
    for (const Collider* collider : sights_.turnZones) {
        const GameObject& object = collider->gameObject();
        if (object.activeInHierarchy() &&
            Distance(object.transform().position(), from) < distance)
            return true;
    }
    return false;
}

bool Autopilot::InTurnZone() const {
    for (const BoxCollider* box : sights_.turnBoxes) {
        if (!Usable(*box)) continue;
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
                       [&](const TakenZone& taken) { return taken.zone.get() == &zone; });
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
    Press(side < 0 ? button::kLeft : button::kRight);
    lane_ = side;
    laneChangeAt_ = world_->time().time();
}

void Autopilot::Press(std::string_view name) {
    world_->input().PressButton(name);
    // A tap of the button: released again before the next frame's input.
    world_->input().ReleaseButton(name);
}

}  // namespace qv
