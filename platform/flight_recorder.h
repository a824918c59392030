#pragma once
// The flight recorder: while a run plays, the last seconds of the frame's picture (the camera,
// the light, every mesh the camera sees, blob shadows, as the draw list has them), the hit volume
// of the collider it follows and those of the tagged colliders near it, and the marks the game put
// on each frame (the player's gestures, say; their meaning is the game's). At the final hit it
// marks what the followed collider met and freezes, so the seconds before it can be shown again.
//
// Rules:
// - It only reads the world: nothing recorded goes back into the simulation or its state hash.
// - Off until Enable(); Enable() takes all its memory once, so a recording frame allocates
//   nothing. The mesh pool (most of it) comes zeroed and untouched: its pages arrive as frames
//   are written, not all at once inside Enable(), which a window calls before its first frame.
//   Frames older than kKeptSeconds, or whose meshes the pool has reused, are dropped.
// - At most one frame per kShortestGap of game time: a fast window keeps the same seconds.
// - Times are game seconds (Time::time()); a paused frame (no game time) is not recorded.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace qv {

class World;

// A hit volume in world space.
struct FilmVolume {
    // The followed collider's, or that of a tagged collider near it.
    enum class Role : std::uint8_t { Followed, Nearby };
    std::uintptr_t id = 0;  // the collider's address
    Role role = Role::Nearby;
    bool hit = false;  // the one the followed collider met at the final hit
    ColliderPlacement placement;
};

// A frame to draw: recorded, or blended between two recorded ones. Drawn as any draw list is,
// with the hit volumes on top.
struct FilmPicture : DrawList {
    double secondsBeforeHit = 0;
    std::vector<FilmVolume> volumes;
};

// A mark of the film, as the timeline shows it.
struct FilmMark {
    int kind;  // [0, FlightRecorder::kMarkKinds), the game's own meaning
    double secondsBeforeHit;  // >= 0
};

class FlightRecorder {
public:
    static constexpr double kKeptSeconds = 6;
    static constexpr double kFilmSeconds = 5;  // the film shown ends at the hit
    static constexpr double kShortestGap = 1.0 / 90;
    static constexpr int kMostVolumes = 24;
    // What Enable() takes: frames, and the meshes and shadows of all kept frames together. A
    // frame never takes more than an eighth of a pool, so the pools keep several.
    struct Room {
        int frames = 480;  // 6 s at 80 frames a second
        // Some 15 MB. A run keeps 230 meshes a frame in view on average and 322 at most (two
        // minutes of the autopilot): this holds the film's 5 s at 60 frames a second with 430 a frame.
        std::size_t meshes = 1u << 17;
        std::size_t shadows = 8192;
    };
    // Tagged colliders whose centre lies further than this from the followed one are left out.
    static constexpr float kNearbyReach = 30;
    // Kinds of mark a frame can carry, one bit each.
    static constexpr int kMarkKinds = 8;

    FlightRecorder();
    explicit FlightRecorder(Room room);
    FlightRecorder(const FlightRecorder&) = delete;
    FlightRecorder& operator=(const FlightRecorder&) = delete;

    // Setup
    // Takes the memory and starts recording; window mode and tests call it.
    void Enable();
    bool enabled() const { return enabled_; }
    // A new run: forgets what was kept and follows this collider, with the colliders near it
    // whose object carries one of the tags.
    void Follow(Collider& followed, std::vector<std::string> nearbyTags);

    // While a run plays
    // A mark of kind in [0, kMarkKinds) on this frame (kept for the next recorded frame).
    void NoteMark(int kind);
    // The followed collider met other for the last time: records the moment (the world's picture
    // taken anew) with other marked, and freezes. Call before the hit moves anything.
    void MarkFinalHit(World& world, const Collider& other);
    // A revive: the run goes on, and so does the recording (the old film is dropped).
    void Resume();
    // Whether a frame at game time now would be kept: on, not frozen, following, and the last
    // kept frame at least kShortestGap before.
    bool WantsFrame(double now) const;
    // At the frame's render phase: keeps the frame's picture when WantsFrame.
    void Capture(World& world, const DrawList& picture);

    // The film
    // Frozen at a final hit with at least one frame kept.
    bool hasFilm() const { return frozen_ && frameCount_ > 0; }
    // Seconds the film covers before the hit (up to kFilmSeconds); 0 without a film.
    double filmSeconds() const;
    int frameCount() const { return frameCount_; }
    // Kept frames, oldest first; valid until the next Capture.
    double FrameSecondsBeforeHit(int index) const;
    std::uint8_t FrameMarks(int index) const;  // bit k: a mark of kind k
    // The picture secondsBeforeHit before the hit: placements blended between the two recorded
    // frames around it (a mesh found in only one shows as there). Clamped to the film.
    void Picture(double secondsBeforeHit, FilmPicture& out) const;
    // The film's marks, oldest first.
    std::vector<FilmMark> Marks() const;

    // Showing (the loss replay asks, the front end draws)
    // The front end draws the film secondsBeforeHit before the hit in place of the world.
    void Show(double secondsBeforeHit) {
        showing_ = true;
        shownSecondsBeforeHit_ = secondsBeforeHit;
    }
    void StopShowing() { showing_ = false; }
    bool showing() const { return showing_ && hasFilm(); }
    double shownSecondsBeforeHit() const { return shownSecondsBeforeHit_; }

private:
    struct Frame {
        double time = 0;
        DrawnView view;
        std::uint64_t meshBegin = 0, shadowBegin = 0;  // positions in the pools' running count
        std::uint32_t meshCount = 0, shadowCount = 0;
        std::array<FilmVolume, kMostVolumes> volumes{};
        int volumeCount = 0;
        std::uint8_t marks = 0;
    };

    void Record(World& world, const DrawList& picture, const Collider* hit);
    // The picture's view, and its meshes and shadows within the camera's reach.
    void RecordPicture(const DrawList& picture, Frame& frame);
    void RecordVolumes(World& world, Frame& frame, const Collider* hit);
    // Drops the oldest frames that are too old or whose meshes were written over.
    void DropStale(double now);
    const Frame& FrameAt(int index) const;
    int frameRoom() const { return static_cast<int>(frames_.size()); }
    std::size_t MostFrameMeshes() const { return meshRoom_ / 8; }
    // The pool's slot for a position in its running count.
    DrawnMesh& MeshAt(std::uint64_t position) { return meshes_[position % meshRoom_]; }
    const DrawnMesh& MeshAt(std::uint64_t position) const { return meshes_[position % meshRoom_]; }
    std::size_t MostFrameShadows() const { return shadows_.size() / 8; }
    double hitTime() const;
    int FirstFilmFrame() const;
    void CopyFrame(const Frame& frame, FilmPicture& out) const;

    Room room_;
    bool enabled_ = false;
    bool frozen_ = false;
    bool showing_ = false;
    double shownSecondsBeforeHit_ = 0;
    Ref<Collider> followed_;
    std::vector<std::string> nearbyTags_;
    std::uint8_t pendingMarks_ = 0;

    std::vector<Frame> frames_;  // rings of the room's sizes
    int firstFrame_ = 0, frameCount_ = 0;
    struct FreeMemory {
        void operator()(DrawnMesh* slots) const { std::free(slots); }
    };
    std::unique_ptr<DrawnMesh[], FreeMemory> meshes_;  // meshRoom_ slots, each written before it is read
    std::size_t meshRoom_ = 0;
    std::vector<DrawnShadow> shadows_;
    std::uint64_t meshesWritten_ = 0, shadowsWritten_ = 0;
};

}  // namespace qv
