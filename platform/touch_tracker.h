#pragma once
// Turns pointer presses, moves and releases (mouse or fingers) into the touch
// records a phone gives: one record per held finger per frame, Began first,
// then Moved or Stationary, then Ended. A press and release inside one frame
// still shows Began, then Ended on the next frame, as a real touch would.
// A screen reports ten fingers or so: at most kMaxFingers records go out a frame
// (held, or ending that frame), and a press beyond them is refused, so a flood of
// presses costs a small constant each, however many come in one frame.

#include <vector>

#include "platform/input.h"

namespace qv {

class TouchTracker {
public:
    static constexpr int kMaxFingers = 10;

    // Pointer events in pixels, y up. A finger id already held is restarted. False (and
    // nothing changes) when kMaxFingers are already on the screen this frame.
    bool Press(int fingerId, Vec2 position);
    void Move(int fingerId, Vec2 position);
    void Release(int fingerId, Vec2 position);
    // The finger left without a gesture (window lost focus, device gone).
    void Cancel(int fingerId);
    void CancelAll();

    // Feeds this frame's record of every finger and forgets those that ended.
    void FeedFrame(Input& input);
    bool holding(int fingerId) const;
    // The smallest id not held nor ending this frame, for a new pointer; at most kMaxFingers.
    int FreeId() const;
    // No press would be taken this frame.
    bool full() const { return fingers_.size() >= kMaxFingers; }

private:
    struct Finger {
        int id = 0;
        Vec2 position;
        Vec2 lastFed;
        bool began = false;  // its Began record went out
        bool released = false;
        bool canceled = false;
    };
    Finger* Find(int fingerId);
    std::vector<Finger> fingers_;
};

}  // namespace qv
