/*
 * Collects pointer events between frames as one record per finger, then turns each record into one
 * touch per FeedFrame call. Event methods only change positions and set flags; FeedFrame alone
 * picks the phase, sends the touch and drops ended records. An ended record therefore still takes
 * up a place, and its id, until it has been fed.
 */
#include "platform/touch_tracker.h"

#include <algorithm>
#include <array>

namespace qv {

TouchTracker::Finger* TouchTracker::Find(int fingerId) {
    for (Finger& f : fingers_)
        if (f.id == fingerId && !f.released && !f.canceled) return &f;
    return nullptr;
}

bool TouchTracker::holding(int fingerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.id == fingerId && !f.released && !f.canceled; });
}

int TouchTracker::FreeId() const {
    // Fewer than kMaxFingers + 1 records, so one of the ids 0..kMaxFingers is free.
    std::array<bool, kMaxFingers + 1> taken{};
    // Ended records count as taken too, so a new pointer does not share an id with a touch whose
    // last phase is still to go out.
    for (const Finger& f : fingers_)
        if (f.id >= 0 && f.id <= kMaxFingers) taken[static_cast<size_t>(f.id)] = true;
    int id = 0;
    while (id < kMaxFingers && taken[static_cast<size_t>(id)]) ++id;
    return id;
}

bool TouchTracker::Press(int fingerId, Vec2 position) {
    if (full()) return false;
    // The old record stays to report its end; once canceled, Find skips it and later events reach
    // the new record.
    if (Finger* held = Find(fingerId)) held->canceled = true;
    Finger f;
    f.id = fingerId;
    f.position = f.lastFed = position;
    fingers_.push_back(f);
    return true;
}

void TouchTracker::Move(int fingerId, Vec2 position) {
    if (Finger* f = Find(fingerId)) f->position = position;
}

void TouchTracker::Release(int fingerId, Vec2 position) {
    if (Finger* f = Find(fingerId)) {
        f->position = position;
        f->released = true;
    }
}

void TouchTracker::Cancel(int fingerId) {
    if (Finger* f = Find(fingerId)) f->canceled = true;
}

void TouchTracker::CancelAll() {
    for (Finger& f : fingers_) f.canceled = true;
}

void TouchTracker::FeedFrame(Input& input) {
    for (Finger& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        if (!f.began) {
            // A touch never skips its Began, even when it ended within the frame.
            t.phase = TouchPhase::Began;
            // Move changes only position, so lastFed is still where the press began, and the next
            // frame's delta covers all movement since.
            t.position = f.lastFed;
            f.began = true;
            input.FeedTouch(t);
            // The start position goes out now; where it went since shows next frame.
            if (f.canceled) f.canceled = false, f.released = true;
            continue;
        }
        t.position = f.position;
        t.deltaPosition = {f.position.x - f.lastFed.x, f.position.y - f.lastFed.y};
        if (f.canceled) t.phase = TouchPhase::Canceled;
        else if (f.released) t.phase = TouchPhase::Ended;
        else if (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) t.phase = TouchPhase::Moved;
        else t.phase = TouchPhase::Stationary;
        f.lastFed = f.position;
        input.FeedTouch(t);
        // The id -1 marks the record for removal after the loop, since erasing here would upset
        // the iteration.
        if (f.canceled || f.released) f.id = -1;
    }
    fingers_.erase(std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.id < 0; }),
                   fingers_.end());
}

}  // namespace qv
