/*
 * Keeps the last seconds of play in a ring of frames and rebuilds them as a film that ends at the
 * hit. Capture adds frames at a limited rate, MarkFinalHit adds the last one and freezes the ring,
 * and Picture blends the two frames around a moment; Follow and Resume empty the ring. Meshes and
 * shadows lie in two shared pools addressed by running counters, and a frame holds only its start
 * and count there. New frames write over old entries, so DropStale must drop the frames that lost
 * theirs.
 */
#include "platform/flight_recorder.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <type_traits>

#include "platform/world.h"

namespace qv {

namespace {

// Wider than any window's view, so no mesh at the picture's edge is missed.
constexpr float kViewConeCos = 0.1f;  // about 84 degrees off the camera's axis
// Two placements of one mesh further apart than this belong to different objects (a freed
// component's address reused), or to a jump (a world shift): shown as they are, not blended.
constexpr float kLongestBlend = 6;

bool InView(const DrawnView& view, const Vec3& position, float radius) {
    const Vec3 toObject = position - view.cameraPosition;
    const float distance = Length(toObject);
    if (distance <= radius) return true;
    if (distance - radius > view.farClip) return false;
    const Vec3 forward = view.cameraRotation * Vec3::Forward();
    // The radius widens the cone: an object 10 units straight to the side passes with radius 1 (0
    // + 1 >= 0.1 * 10) and fails with radius 0.5.
    return Dot(toObject, forward) + radius >= kViewConeCos * distance;
}

Color BlendColor(const Color& a, const Color& b, float t) {
    return {LerpFloat(a.r, b.r, t), LerpFloat(a.g, b.g, t), LerpFloat(a.b, b.b, t), LerpFloat(a.a, b.a, t)};
}

Vec2 BlendVec2(const Vec2& a, const Vec2& b, float t) { return {LerpFloat(a.x, b.x, t), LerpFloat(a.y, b.y, t)}; }

DrawnView BlendView(const DrawnView& a, const DrawnView& b, float t) {
    // What cannot be blended, such as the light, the clip planes and the settings, switches over
    // as a whole at t = 0.5.
    DrawnView view = t < 0.5f ? a : b;
    view.cameraPosition = Lerp(a.cameraPosition, b.cameraPosition, t);
    view.cameraRotation = Slerp(a.cameraRotation, b.cameraRotation, t);
    view.fieldOfView = LerpFloat(a.fieldOfView, b.fieldOfView, t);
    return view;
}

// Blends the placement and colour of the mesh shown, which is a (t < 0.5) or b, in place: only
// the blended fields are written, not the whole mesh.
void BlendShown(DrawnMesh& shown, const DrawnMesh& a, const DrawnMesh& b, float t) {
    if (Distance(a.position, b.position) > kLongestBlend) return;
    // All results are worked out before the first write, because shown is the very object that a
    // or b refers to.
    const Vec3 position = Lerp(a.position, b.position, t);
    const Quat rotation = Slerp(a.rotation, b.rotation, t);
    const Vec3 scale = Lerp(a.scale, b.scale, t);
    const Color color = BlendColor(a.color, b.color, t);
    const Vec2 textureOffset = BlendVec2(a.textureOffset, b.textureOffset, t);
    shown.position = position;
    shown.rotation = rotation;
    shown.scale = scale;
    shown.color = color;
    shown.textureOffset = textureOffset;
}

ColliderPlacement BlendPlacement(const ColliderPlacement& a, const ColliderPlacement& b, float t) {
    // Sizes of two different shapes have no meaningful middle, so the nearer placement is returned
    // whole.
    if (a.shape != b.shape || Distance(a.center, b.center) > kLongestBlend) return t < 0.5f ? a : b;
    ColliderPlacement p = a;
    p.center = Lerp(a.center, b.center, t);
    p.rotation = Slerp(a.rotation, b.rotation, t);
    p.size = Lerp(a.size, b.size, t);
    p.radius = LerpFloat(a.radius, b.radius, t);
    p.height = LerpFloat(a.height, b.height, t);
    return p;
}

bool ById(const DrawnMesh& a, const DrawnMesh& b) { return a.id < b.id; }

}  // namespace

FlightRecorder::FlightRecorder() : FlightRecorder(Room{}) {}

FlightRecorder::FlightRecorder(Room room) : room_(room) {}

void FlightRecorder::Enable() {
    if (enabled_) return;
    enabled_ = true;
    frames_.resize(static_cast<size_t>(std::max(room_.frames, 2)));
    // Slots made in zeroed memory, without a constructor: DrawnMesh is an aggregate of plain
    // values, and RecordPicture writes every field of a slot before any read of it.
    static_assert(std::is_aggregate_v<DrawnMesh> && std::is_trivially_copyable_v<DrawnMesh> &&
                  std::is_trivially_destructible_v<DrawnMesh>);
    // The minimum of 8 also keeps the remainder taken in RecordPicture from dividing by zero.
    meshRoom_ = std::max<size_t>(room_.meshes, 8);
    meshes_.reset(static_cast<DrawnMesh*>(std::calloc(meshRoom_, sizeof(DrawnMesh))));
    if (!meshes_) throw std::bad_alloc();
    shadows_.resize(std::max<size_t>(room_.shadows, 8));
}

// Emptying the ring takes only the two frame indices. The pool counters run on, since frames
// measure their entries against them by difference.
void FlightRecorder::Follow(Collider& followed, std::vector<std::string> nearbyTags) {
    followed_ = followed;
    nearbyTags_ = std::move(nearbyTags);
    frozen_ = showing_ = false;
    pendingMarks_ = 0;
    firstFrame_ = frameCount_ = 0;
}

void FlightRecorder::NoteMark(int kind) {
    if (kind < 0 || kind >= kMarkKinds) return;
    // Marks gather here until the next recorded frame takes them; the same kind noted twice before
    // that counts once. The byte has room for kinds 0 to 7 only.
    if (enabled_ && !frozen_) pendingMarks_ |= static_cast<std::uint8_t>(1u << kind);
}

// Skips the spacing test of WantsFrame, so the hit is recorded however recent the last frame is.
// Freezing afterwards keeps it the newest frame, which hitTime relies on; later hits are ignored.
void FlightRecorder::MarkFinalHit(World& world, const Collider& other) {
    if (!enabled_ || frozen_) return;
    Record(world, world.TakeDrawList(), &other);
    frozen_ = true;
}

void FlightRecorder::Resume() {
    // Outside a freeze this does nothing, so a stray call costs no recorded frames.
    if (!frozen_) return;
    frozen_ = showing_ = false;
    pendingMarks_ = 0;
    firstFrame_ = frameCount_ = 0;
}

bool FlightRecorder::WantsFrame(double now) const {
    if (!enabled_ || frozen_ || !followed_) return false;
    return frameCount_ == 0 || now - FrameAt(frameCount_ - 1).time >= kShortestGap;
}

void FlightRecorder::Capture(World& world, const DrawList& picture) {
    if (WantsFrame(world.time().time())) Record(world, picture, nullptr);
}

void FlightRecorder::Record(World& world, const DrawList& picture, const Collider* hit) {
    const double now = world.time().time();
    DropStale(now);
    // The hit comes within a frame already recorded at the same time: the hit replaces it.
    if (hit && frameCount_ > 0 && FrameAt(frameCount_ - 1).time >= now) --frameCount_;
    // In a full ring the oldest frame gives way. With 4 slots and firstFrame_ 3, the first becomes
    // 0 and the count 3, so the new frame goes to slot (0 + 3) % 4 = 3, the one just freed.
    if (frameCount_ == frameRoom()) {
        firstFrame_ = (firstFrame_ + 1) % frameRoom();
        --frameCount_;
    }
    Frame& frame = frames_[static_cast<size_t>((firstFrame_ + frameCount_) % frameRoom())];
    frame.time = now;
    frame.marks = pendingMarks_;
    // Cleared at once, so that a mark belongs to one frame only.
    pendingMarks_ = 0;
    RecordPicture(picture, frame);
    RecordVolumes(world, frame, hit);
    ++frameCount_;
    // This frame's meshes may have written over the oldest frames'.
    DropStale(now);
}

void FlightRecorder::RecordPicture(const DrawList& picture, Frame& frame) {
    const DrawnView& view = picture.view;
    frame.view = view;
    // Each frame's meshes lie in one piece of the pool, so they can be sorted and merged.
    const size_t room = meshRoom_, at = meshesWritten_ % room;
    // Skips the pool's tail when a largest frame might not fit there. With room 100, a limit of 30
    // and 180 written, at is 80, so the counter moves on to 200, which is slot 0. The skipped
    // entries count as written.
    if (at + MostFrameMeshes() > room) meshesWritten_ += room - at;
    frame.meshBegin = meshesWritten_;
    frame.shadowBegin = shadowsWritten_;
    frame.meshCount = frame.shadowCount = 0;
    for (const DrawnShadow& shadow : picture.shadows) {
        // Past the limit the rest of the list is left out, in list order. Shadows are not sorted,
        // so unlike meshes they may wrap around the end of their pool.
        if (frame.shadowCount == MostFrameShadows()) break;
        if (InView(view, shadow.position, shadow.radius))
            shadows_[(frame.shadowBegin + frame.shadowCount++) % shadows_.size()] = shadow;
    }
    for (const DrawnMesh& mesh : picture.meshes) {
        if (frame.meshCount == MostFrameMeshes()) break;
        if (InView(view, mesh.position, 0.5f * Length(mesh.scale))) MeshAt(frame.meshBegin + frame.meshCount++) = mesh;
    }
    // Counts only the meshes kept, not the limit reserved above, so the next frame starts right
    // behind them.
    meshesWritten_ += frame.meshCount;
    shadowsWritten_ += frame.shadowCount;
    // Sorted by id, a mesh is found in the next frame by one merge.
    DrawnMesh* const first = &MeshAt(frame.meshBegin);
    std::sort(first, first + frame.meshCount, ById);
}

void FlightRecorder::RecordVolumes(World& world, Frame& frame, const Collider* hit) {
    frame.volumeCount = 0;
    const Collider* followed = followed_.get();
    if (!followed) return;
    // The followed collider takes slot 0, and its centre is the point from which the others'
    // distance is measured. If it is gone, the frame has no volumes at all.
    FilmVolume& own = frame.volumes[0];
    own = FilmVolume{reinterpret_cast<std::uintptr_t>(followed), FilmVolume::Role::Followed, false,
                     PlacementOf(*followed)};
    frame.volumeCount = 1;
    const Vec3 at = own.placement.center;
    auto add = [&](const Collider& collider) {
        if (frame.volumeCount == kMostVolumes) return;
        frame.volumes[static_cast<size_t>(frame.volumeCount++)] =
            FilmVolume{reinterpret_cast<std::uintptr_t>(&collider), FilmVolume::Role::Nearby, &collider == hit,
                       PlacementOf(collider)};
    };
    // The one it met comes first, so a crowd of others cannot crowd it out.
    if (hit) add(*hit);
    for (const Collider* collider : world.physics().colliders()) {
        // The hit collider was added above whatever its tag, distance or state; skipping it here
        // keeps it from appearing twice.
        if (collider == followed || collider == hit || !collider->enabled) continue;
        const GameObject& object = collider->gameObject();
        if (!object.activeInHierarchy() || object.destroyed()) continue;
        if (std::find(nearbyTags_.begin(), nearbyTags_.end(), object.tag()) == nearbyTags_.end()) continue;
        if (Distance(collider->transform().position(), at) > kNearbyReach) continue;
        add(*collider);
    }
}

void FlightRecorder::DropStale(double now) {
    while (frameCount_ > 0) {
        const Frame& oldest = frames_[static_cast<size_t>(firstFrame_)];
        const bool tooOld = now - oldest.time > kKeptSeconds;
        // An entry survives until the counter is more than one pool ahead. With room 100 and a
        // frame begun at 150, a counter of 250 leaves it whole; at 251, entry 250 has taken slot
        // 50 from entry 150.
        const bool meshesGone = meshesWritten_ - oldest.meshBegin > meshRoom_;
        const bool shadowsGone = shadowsWritten_ - oldest.shadowBegin > shadows_.size();
        // Times and counters grow from frame to frame, so once the oldest frame is good the newer
        // ones are too.
        if (!tooOld && !meshesGone && !shadowsGone) return;
        firstFrame_ = (firstFrame_ + 1) % frameRoom();
        --frameCount_;
    }
}

// Index 0 is the oldest frame kept and frameCount_ - 1 the newest; the range is not checked, so
// callers must keep to it.
const FlightRecorder::Frame& FlightRecorder::FrameAt(int index) const {
    return frames_[static_cast<size_t>((firstFrame_ + index) % frameRoom())];
}

// Simply the newest frame's time, which is the hit's only once MarkFinalHit has frozen the ring.
double FlightRecorder::hitTime() const { return frameCount_ > 0 ? FrameAt(frameCount_ - 1).time : 0; }

// Finds the oldest frame within kFilmSeconds of the hit; the small tolerance keeps rounding from
// losing a frame right on the limit. The search stops at the newest frame at the latest.
int FlightRecorder::FirstFilmFrame() const {
    int first = 0;
    while (first < frameCount_ - 1 && hitTime() - FrameAt(first).time > kFilmSeconds + 1e-6) ++first;
    return first;
}

double FlightRecorder::filmSeconds() const {
    if (!hasFilm()) return 0;
    // Measured between recorded frames, so a short recording gives a film shorter than
    // kFilmSeconds.
    return hitTime() - FrameAt(FirstFilmFrame()).time;
}

double FlightRecorder::FrameSecondsBeforeHit(int index) const { return hitTime() - FrameAt(index).time; }

std::uint8_t FlightRecorder::FrameMarks(int index) const { return FrameAt(index).marks; }

// Lists marks from the oldest film frame to the hit, and by rising kind within a frame. A frame
// with bits 0 and 2 set gives two entries with the same time.
std::vector<FilmMark> FlightRecorder::Marks() const {
    std::vector<FilmMark> marks;
    if (!hasFilm()) return marks;
    for (int i = FirstFilmFrame(); i < frameCount_; ++i)
        for (int kind = 0; kind < kMarkKinds; ++kind)
            if (FrameAt(i).marks & (1u << kind)) marks.push_back({kind, FrameSecondsBeforeHit(i)});
    return marks;
}

void FlightRecorder::CopyFrame(const Frame& frame, FilmPicture& out) const {
    out.view = frame.view;
    // A frame's meshes lie in one piece of the pool (RecordPicture): copied as one block.
    const DrawnMesh* const first = frame.meshCount > 0 ? &MeshAt(frame.meshBegin) : nullptr;
    out.meshes.assign(first, first + frame.meshCount);
    out.shadows.clear();
    for (std::uint32_t i = 0; i < frame.shadowCount; ++i)
        out.shadows.push_back(shadows_[(frame.shadowBegin + i) % shadows_.size()]);
    out.volumes.assign(frame.volumes.begin(), frame.volumes.begin() + frame.volumeCount);
}

void FlightRecorder::Picture(double secondsBeforeHit, FilmPicture& out) const {
    // Cleared, not replaced: the caller's lists keep their memory from picture to picture.
    out.meshes.clear();
    out.shadows.clear();
    out.volumes.clear();
    // Without a film the lists come back empty, while the view and the time in out stay as the
    // caller left them.
    if (!hasFilm()) return;
    const int first = FirstFilmFrame();
    secondsBeforeHit = std::clamp(secondsBeforeHit, 0.0, filmSeconds());
    out.secondsBeforeHit = secondsBeforeHit;
    const double at = hitTime() - secondsBeforeHit;
    int after = first;
    while (after < frameCount_ - 1 && FrameAt(after).time < at) ++after;
    const Frame& b = FrameAt(after);
    // At the film's first frame there is no earlier one to blend with, and a moment right on a
    // frame needs no blending.
    if (after == first || b.time <= at) {
        CopyFrame(b, out);
        out.secondsBeforeHit = secondsBeforeHit;
        return;
    }
    const Frame& a = FrameAt(after - 1);
    // The search passed a because its time lies before at, so the divisor is above zero. With
    // frames at 10.0 and 10.1 and a moment of 10.06, t is 0.6 and b is the frame shown.
    const float t = static_cast<float>((at - a.time) / (b.time - a.time));
    // The nearer frame gives what is drawn; placements found in both are blended.
    CopyFrame(t < 0.5f ? a : b, out);
    out.secondsBeforeHit = secondsBeforeHit;
    out.view = BlendView(a.view, b.view, t);
    auto mesh = [this](const Frame& f, std::uint32_t i) -> const DrawnMesh& {
        return MeshAt(f.meshBegin + i);
    };
    const Frame& shown = t < 0.5f ? a : b;
    const Frame& other = t < 0.5f ? b : a;
    // Both lists are sorted by id, so j only moves forward and one pass pairs them. A mesh missing
    // from the other frame stays as the shown frame has it.
    std::uint32_t j = 0;
    for (DrawnMesh& m : out.meshes) {
        while (j < other.meshCount && mesh(other, j).id < m.id) ++j;
        if (j < other.meshCount && mesh(other, j).id == m.id && mesh(other, j).shape == m.shape) {
            // The blend runs from the earlier frame to the later one, so the pair is put in time
            // order whichever of them is shown.
            const DrawnMesh& from = &shown == &a ? m : mesh(other, j);
            const DrawnMesh& to = &shown == &a ? mesh(other, j) : m;
            BlendShown(m, from, to, t);
        }
    }
    for (FilmVolume& v : out.volumes) {
        // Volumes are not sorted by id, but a frame holds at most kMostVolumes, so a plain search
        // does.
        for (int k = 0; k < other.volumeCount; ++k) {
            const FilmVolume& o = other.volumes[static_cast<size_t>(k)];
            if (o.id != v.id) continue;
            const ColliderPlacement from = &shown == &a ? v.placement : o.placement;
            const ColliderPlacement to = &shown == &a ? o.placement : v.placement;
            v.placement = BlendPlacement(from, to, t);
            break;
        }
    }
}

}  // namespace qv
