#pragma once
// Turns pointer presses, moves and releases (mouse or fingers) into the touch
// records a phone gives: one record per held finger per frame, Began first,
// then Moved or Stationary, then Ended. A press and release inside one frame
// still shows Began, then Ended on the next frame, as a real touch would.

#include <vector>

#include "platform/input.h"

namespace qv {

class TouchTracker {
public:
    // Pointer events in pixels, y up. A finger id already held is restarted.
    void Press(int fingerId, Vec2 position);
    void Move(int fingerId, Vec2 position);
    void Release(int fingerId, Vec2 position);
    // The finger left without a gesture (window lost focus, device gone).
    void Cancel(int fingerId);
    void CancelAll();

    // Feeds this frame's record of every finger and forgets those that ended.
    void FeedFrame(Input& input);
    bool holding(int fingerId) const;
    // The smallest id not held, for a new pointer.
    int FreeId() const;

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
