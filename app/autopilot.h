#pragma once
// A player for headless runs. It looks at the scene as a player looks at the
// screen (where the runner and the road are, which turn zones, hazards and
// pickups are near, how high they stand, how fast they come) and presses the
// named buttons a player would press; it never calls into the game's classes.
//
// Its play must not depend on the frame rate: every choice is tied to a place
// on the track (one random draw per chunk the runner enters, in track order),
// every reaction is timed against the runner's measured speed with the
// frames before it takes hold in the lookahead, so a slow frame rate acts no
// later, and moves are placed away from pickups a frame more or less would
// catch or miss. Hover pickups are passed by where a move allows it: their
// speed-up would make the distance run hang on such a frame.

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/ref.h"

namespace qv {

class World;
class Advertising;
class DesktopAdvertising;

// How the autopilot answers the revive offer: a stored revive, a rewarded video, or no thanks.
enum class ReviveChoice { Stored, Video, None };

class Autopilot {
public:
    // How the autopilot plays whole game loops: stops avoiding hazards this many seconds into
    // each run and after each revive (< 0: never), answers the revive offer as told, and on the
    // game-over panel plays again (first watching "Why did I lose?" to its hit and closing it,
    // when told to).
    struct Loop {
        double loseAfter = -1;
        ReviveChoice revive = ReviveChoice::None;
        bool watchLoss = false;
    };
    void SetLoop(const Loop& loop) { loop_ = loop; }

    // Starts playing the world's current run; call once before the first frame.
    // The autopilot draws its choices from a generator of its own, so playing
    // never shifts the game's random sequence.
    void Attach(World& world, uint64_t seed);
    // Decides this frame's presses; call once before each frame while attached.
    void Think();

    // Where in a turn zone the turn should take hold: a fraction of its half
    // length from its centre (the swipe goes in the frame that lands nearest).
    static constexpr float kTurnPressDepth = 0.0f;
    // No lane change of its own while a turn zone is this close (world units).
    static constexpr float kQuietBeforeTurn = 30.0f;
    // Chance that a straight chunk asks for a lane change "now and then".
    static constexpr float kLaneChangeChance = 0.15f;
    // Those lane changes start at these steps along a chunk (units), never at its ends.
    static constexpr float kLaneChangeGrid = 2.0f;
    // A lane change of its own waits until both lanes are free of hazards this far ahead (units).
    static constexpr float kClearAhead = 45.0f;
    // A dodging lane change starts at most this long before contact (seconds):
    // early for things that stand, late for a standing enemy, who follows a
    // lane change after a moment, and between for one that comes running.
    static constexpr float kDodgeEarliest = 1.2f, kDodgeEarliestEnemy = 0.5f, kDodgeEarliestMoving = 0.9f;
    // ... and at least this long before contact.
    static constexpr float kDodgeLatest = 0.22f;

private:
    // What the runner sees of itself this frame.
    struct View {
        Vec3 position, forward, right;
        bool turning = false;       // heading between two of the four directions
        bool onAlignedRoad = false;  // offset is measured on a road running along the heading
        float offset = 0;            // sideways from the road's centre line, + to the right
        float dt = 0;                // length of the last frame (seconds)
        float chunkAlong = -1;       // how far into the chunk under it along the heading; -1: not on one along it
        float sinking = 0;           // how fast it comes down (after a hover), units per second
    };
    // A hazard as seen from the runner: along its heading, across the road
    // (from the centre line), above its feet; closing speed in units per
    // second; how early a lane change may dodge it; optional: worth a dodge
    // only when nothing else needs one then.
    struct Hazard {
        float near = 0, far = 0, left = 0, right = 0, low = 0, high = 0, closing = 0;
        float dodgeEarliest = 0;
        bool optional = false;
    };
    // Where a tracked hazard's collider was last frame, to tell how fast it comes.
    struct Sighting {
        const Collider* collider = nullptr;
        Ref<GameObject> object;
        Vec3 centre;
    };
    // A pickup as seen from the runner: along its heading, across the road, above its feet.
    struct Pickup {
        float along = 0, across = 0, above = 0;
    };
    struct ChunkDraw {
        Ref<GameObject> chunk;
        float value = 0;
    };

    // What the autopilot looks at, sorted out of the scene once each time its objects or its
    // colliders change (a chunk laid or removed), not in every frame: the chunks with a road
    // (when the tree changed), the enemies, the pickups and the turn zones (when the collider
    // registry did), each in the order the scene or the registry holds them. No name or tag is
    // compared in a frame that changes neither.
    struct Sights {
        struct Chunk {
            const GameObject* root = nullptr;
            bool junction = false;  // a junction among its parts
            // Whether a point may lie on its road: false only when its placement turns it about
            // the vertical alone and the point is further across the ground than its road
            // reaches (a unit to spare), so the exact test in its own space is left for the
            // few chunks near the runner.
            bool MayHold(const Vec3& point) {
                if (root->transform().placementVersion() != placedAt) Measure();
                if (!upright) return true;
                const float dx = point.x - origin.x, dz = point.z - origin.z;
                return !(dx * dx + dz * dz > reach * reach);  // a point not a number is tested exactly
            }
            void Measure();
            uint64_t placedAt = 0;  // the transform's placementVersion() when last measured; 0: never
            bool upright = false;    // turned about the vertical alone, not flattened
            Vec3 origin;
            float reach = 0;        // across the ground from its origin to its road's far corner
        };
        struct Target {
            const Collider* collider = nullptr;
            // The collider's object and its transform, and the collider's shape: none of them
            // changes while the collider lives.
            const GameObject* object = nullptr;
            const Transform* transform = nullptr;
            Collider::Shape shape = Collider::Shape::Box;
            const GameObject* hover = nullptr;  // a pickup's hover item, or nullptr
            bool enemy = false;
            // Where its centre stands, placed again only when its transform or offset changed
            // since it was last looked at (most stand still on their chunk). Inline, the check
            // alone: the same bits give the same place (a zero of the other sign merely places
            // it again).
            void Place() {
                if (transform->placementVersion() != placedAt ||
                    std::memcmp(&collider->center, &placedOffset, sizeof(Vec3)) != 0)
                    PlaceAgain();
            }
            void PlaceAgain();
            // Its volume's corners, made again only when its transform, offset or size changed.
            const std::array<Vec3, 8>& Corners();
            Vec3 centre;
            uint64_t placedAt = 0;  // the transform's placementVersion() then; 0: never
            Vec3 placedOffset;
            uint64_t cornersAt = 0;  // the same for the corners
            Vec3 cornersOffset, cornersHalf;
            std::array<Vec3, 8> corners;
        };
        uint64_t treeVersion = 0, registryVersion = 0;
        std::vector<Chunk> chunks;
        std::vector<Target> hazards;  // the enemies and the pickups, in registry order
        std::vector<const Collider*> turnZones;
        std::vector<const BoxCollider*> turnBoxes;  // the turn zones that are boxes
        // The end-of-run panels, where they are in the scene (nullptr: not there).
        const GameObject* reviveOffer = nullptr;
        const GameObject* reviveStore = nullptr;
        const GameObject* gameOver = nullptr;
    };
    // Sorts the scene out again when it changed since the last time: the chunks and panels when
    // its tree changed, the colliders when the registry did.
    void LookAround();
    void SortOutTree();
    void SortOutColliders();
    // This frame's view: runner, road, lane, hazards and pickups.
    void Observe(const GameObject& runner);
    void MeasureSpeed(const Vec3& position, const Vec3& forward, double now);
    void TrackLane();
    void SeeHazardsAndPickups();
    void SeeHazard(Sights::Target& target, float across, std::vector<Sighting>& seen);
    // Swipes at turn zones; on a two-way junction the side comes from the chunk's draw.
    void TakeTurns();
    // Jumps, slides or changes lane for what stands in the runner's way.
    void DodgeHazards();
    // Changes lane for a hazard met between these times from now (seconds), when the time is right.
    void DodgeByLaneChange(const Hazard& hazard, float contactTime, float passTime);
    // Seconds from now to press a jump or slide lasting length seconds that
    // clears a hazard met between contact and pass seconds from now.
    float ChooseMoveTime(float contact, float pass, float length);
    // Of these pickups (those in the runner's lane), the ones near either end of a move that
    // starts and ends these distances ahead.
    static int PickupsAtEdges(const std::vector<Pickup>& inLane, float start, float end, float band);
    // The lane changes "now and then": asked for by a chunk's draw, made on a clear stretch.
    void ChangeLaneNowAndThen();
    // Draws for a chunk the first time the runner stands on it.
    void EnterChunk(const GameObject& chunk, bool junction);
    // The chunk's draw in [0, 1), drawn now if it has none yet.
    float DrawFor(const GameObject& chunk);

    // Hazards overlapping a sideways band of the road, nearest first, into found.
    void HazardsIn(float left, float right, std::vector<Hazard>& found) const;
    // Pickups across the road between these distances ahead.
    int PickupsBetween(float nearAlong, float farAlong) const;
    // True when a turn zone's centre is within distance units of this point.
    bool TurnZoneNear(const Vec3& from, float distance) const;
    // True while the runner is in (or a step before) a turn zone it has not turned in:
    // there a swipe turns instead of changing lane.
    bool InTurnZone() const;
    // True for a turn zone already swiped in.
    bool Handled(const GameObject& zone) const;
    // Seconds a jump or a slide keeps the runner clear at the measured speed.
    float JumpTime() const;
    float SlideTime() const;
    // Taps button::kLeft (side -1) or button::kRight (+1) to change lane.
    void PressLane(int side);
    // Taps a named button of the input model.
    void Press(std::string_view name);
    // The end-of-run screens as a player meets them: answers the revive offer, plays again.
    // True while one of them is showing (the run is not played then).
    bool AnswerRunScreens();
    // An advertisement on screen holds the game: once it has played it is closed, as a player
    // closes it. True while one shows.
    bool CloseWatchedAdvertisement();
    // Clicks the button at an object path when it is showing; false when it is not.
    bool ClickIfShown(std::string_view path);
    // Starts over for a new run scene: the loop, the world and the random draws stay.
    void StartRun(const GameObject& runner);

    World* world_ = nullptr;
    Sights sights_;
    // The advertising service last met, and the same seen as the desktop stand-in (or nullptr).
    Ref<Advertising> adsSeen_;
    const DesktopAdvertising* desktopAds_ = nullptr;
    Random random_;
    Loop loop_;
    // The runner of the run being played, and when the run (or its last revive) began.
    Ref<GameObject> runner_;
    double runStartedAt_ = 0;
    // When the revive offer was answered and the game-over panel first seen (game seconds).
    double offerAnsweredAt_ = -1;
    double gameOverSeenAt_ = -1;
    // The loss replay was opened in this run (gameOverSeenAt_ then says when).
    bool lossWatched_ = false;
    // Runs met so far, and whether this one was seen running.
    int runsSeen_ = 0;
    bool runningSeen_ = false;
    View view_;
    // Turn zones swiped in, with where each stood then: a pooled chunk that comes round again moves.
    struct TakenZone {
        Ref<GameObject> zone;
        Vec3 at;
    };
    std::vector<TakenZone> zonesTaken_;
    // The heading of the turn swiped last, until the runner faces it.
    Vec3 turnHeading_;
    bool turnPending_ = false;
    double turnPressedAt_ = -1;
    // One draw for each chunk entered, in track order; kept while the chunk lives.
    std::vector<ChunkDraw> chunkDraws_;
    bool laneChangeWanted_ = false;

    // Runner speed as seen between frames: the median of the last three clean measurements.
    Vec3 lastPosition_, lastForward_;
    double lastTime_ = -1;
    float speeds_[3] = {0, 0, 0};
    int speedCount_ = 0;
    float speed_ = 0;

    // The lane the runner is in or heading for: -1 left, +1 right.
    int lane_ = -1;
    float lastOffset_ = 0;
    bool lastOffsetKnown_ = false;

    std::vector<Sighting> sightings_;
    // A dodge weighed in one frame: what is in the way and when (seconds from now).
    enum class Move { Jump, Slide, Lane };
    struct Timed {
        Hazard hazard;
        float contact, pass;
        Move move;
    };
    // Lists of one frame, kept so that thinking allocates nothing once they have grown.
    std::vector<Sighting> seenScratch_;
    std::vector<Hazard> bandScratch_, otherLaneScratch_;
    std::vector<Timed> aheadScratch_, allScratch_;
    std::vector<Hazard> hazards_;
    std::vector<Pickup> pickups_;
    std::vector<Pickup> inLaneScratch_;
    // Until when the last jump or slide keeps the runner off the ground or low (game seconds).
    double jumpUntil_ = -1, slideUntil_ = -1;
    // When the last lane change was pressed (game seconds).
    double laneChangeAt_ = -1;
};

}  // namespace qv
