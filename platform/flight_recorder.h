#pragma once
// The flight recorder: while a run plays, the last seconds of what was drawn (the camera, the
// light, every mesh the camera sees, blob shadows), the runner's hit volume and those of the
// hazards near it, and the gestures of each frame. At the final hit it marks what the runner
// met and freezes, so the game-over panel can show the seconds before it again.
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

#include "platform/drawables.h"
#include "platform/physics.h"
#include "platform/ref.h"

namespace qv {

class World;

// The gestures a player names: one bit each, so one frame can hold several.
enum class Gesture : std::uint8_t { Left = 1, Right = 2, Up = 4, Down = 8, Tap = 16 };
inline constexpr Gesture kGestures[] = {Gesture::Left, Gesture::Right, Gesture::Up, Gesture::Down, Gesture::Tap};
// "Swipe left", "Jump", ...: how the loss replay names a gesture.
const char* GestureName(Gesture gesture);

// One mesh as drawn: its look and its world placement.
struct FilmMesh {
    std::uintptr_t id = 0;  // the mesh component's address: matches a mesh across frames
    MeshShape shape = MeshShape::Box;
    SurfacePattern pattern = SurfacePattern::Plain;
    bool unlit = false;
    int layer = 0;
    Vec3 position;
    Quat rotation = Quat::Identity();
    Vec3 scale = Vec3::One();
    Color color;
    Color patternColor;
    Vec2 textureScale{1, 1};
    Vec2 textureOffset;
};

struct FilmShadow {
    Vec3 position;
    float radius = 0;
    float groundHeight = 0;
};

// A hit volume in world space.
struct FilmVolume {
    enum class Role : std::uint8_t { Runner, Hazard };
    std::uintptr_t id = 0;  // the collider's address
    Role role = Role::Hazard;
    bool hit = false;  // the one the runner met at the final hit
    ColliderPlacement placement;
};

// The camera, light and render settings of a frame.
struct FilmView {
    bool hasCamera = false;
    Vec3 cameraPosition{0, 3, -6};
    Quat cameraRotation = Quat::Identity();
    float fieldOfView = 60, nearClip = 0.3f, farClip = 400;
    bool hasLight = false;
    Vec3 lightDirection{-0.3f, -1.0f, 0.4f};
    Color lightColor{1, 1, 1, 1};
    float lightIntensity = 1, lightAmbient = 0.45f;
    RenderSettings settings;
};

// A frame to draw: recorded, or blended between two recorded ones.
struct FilmPicture {
    double secondsBeforeHit = 0;
    FilmView view;
    std::vector<FilmMesh> meshes;
    std::vector<FilmShadow> shadows;
    std::vector<FilmVolume> volumes;
};

// A gesture of the film, as the timeline marks it.
struct FilmGesture {
    Gesture gesture;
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
        std::size_t meshes = 1u << 18;  // some 30 MB; a run shows a few hundred meshes a frame
        std::size_t shadows = 8192;
    };
    // Hazards whose centre lies further than this from the runner are left out.
    static constexpr float kHazardReach = 30;

    FlightRecorder();
    explicit FlightRecorder(Room room);
    FlightRecorder(const FlightRecorder&) = delete;
    FlightRecorder& operator=(const FlightRecorder&) = delete;

    // Setup
    // Takes the memory and starts recording; window mode and tests call it.
    void Enable();
    bool enabled() const { return enabled_; }
    // A new run: forgets what was kept and follows this runner; hazards are the colliders whose
    // object carries one of the tags.
    void Follow(Collider& runner, std::vector<std::string> hazardTags);

    // While a run plays
    // A gesture of this frame (kept for the next recorded frame).
    void NoteGesture(Gesture gesture);
    // The runner met other and lost its last life: records the moment with other marked, and
    // freezes. Call before the hit moves anything.
    void MarkFinalHit(World& world, const Collider& other);
    // A revive: the run goes on, and so does the recording (the old film is dropped).
    void Resume();
    // At the frame's render phase: keeps what this frame draws. Does nothing while off or frozen.
    void Capture(World& world);

    // The film
    // Frozen at a final hit with at least one frame kept.
    bool hasFilm() const { return frozen_ && frameCount_ > 0; }
    // Seconds the film covers before the hit (up to kFilmSeconds); 0 without a film.
    double filmSeconds() const;
    int frameCount() const { return frameCount_; }
    // Kept frames, oldest first; valid until the next Capture.
    double FrameSecondsBeforeHit(int index) const;
    std::uint8_t FrameGestures(int index) const;
    // The picture secondsBeforeHit before the hit: placements blended between the two recorded
    // frames around it (a mesh found in only one shows as there). Clamped to the film.
    void Picture(double secondsBeforeHit, FilmPicture& out) const;
    // The film's gestures, oldest first.
    std::vector<FilmGesture> Gestures() const;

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
        FilmView view;
        std::uint64_t meshBegin = 0, shadowBegin = 0;  // positions in the pools' running count
        std::uint32_t meshCount = 0, shadowCount = 0;
        std::array<FilmVolume, kMostVolumes> volumes{};
        int volumeCount = 0;
        std::uint8_t gestures = 0;
    };

    void Record(World& world, const Collider* hit);
    struct Visit {
        FlightRecorder* self;
        Frame* frame;
        const Camera* camera;
    };
    void RecordMeshes(World& world, Frame& frame);
    void RecordObject(GameObject& object, Frame& frame, const Camera* camera);
    void RecordVolumes(World& world, Frame& frame, const Collider* hit);
    // Drops the oldest frames that are too old or whose meshes were written over.
    void DropStale(double now);
    const Frame& FrameAt(int index) const;
    int frameRoom() const { return static_cast<int>(frames_.size()); }
    std::size_t MostFrameMeshes() const { return meshRoom_ / 8; }
    // The pool's slot for a position in its running count.
    FilmMesh& MeshAt(std::uint64_t position) { return meshes_[position % meshRoom_]; }
    const FilmMesh& MeshAt(std::uint64_t position) const { return meshes_[position % meshRoom_]; }
    std::size_t MostFrameShadows() const { return shadows_.size() / 8; }
    double hitTime() const;
    int FirstFilmFrame() const;
    void CopyFrame(const Frame& frame, FilmPicture& out) const;

    Room room_;
    bool enabled_ = false;
    bool frozen_ = false;
    bool showing_ = false;
    double shownSecondsBeforeHit_ = 0;
    Ref<Collider> runner_;
    std::vector<std::string> hazardTags_;
    std::uint8_t pendingGestures_ = 0;

    std::vector<Frame> frames_;  // rings of the room's sizes
    int firstFrame_ = 0, frameCount_ = 0;
    struct FreeMemory {
        void operator()(FilmMesh* slots) const { std::free(slots); }
    };
    std::unique_ptr<FilmMesh[], FreeMemory> meshes_;  // meshRoom_ slots, each written before it is read
    std::size_t meshRoom_ = 0;
    std::vector<FilmShadow> shadows_;
    std::uint64_t meshesWritten_ = 0, shadowsWritten_ = 0;
};

}  // namespace qv
