#pragma once
// Where a pointer's press goes: to the widgets when it begins on an
// interactable one (then it is a click, flip or drag there and never a touch),
// otherwise to the touch list. Mouse, fingers and scripted touches all come
// through here, in window mode and headless, so they hit the same widgets.
// Positions are pixels with y up on the input's screen size.
// Every event costs a small constant: at most TouchTracker::kMaxFingers pointers are
// held at once (touches and widget holds together); a press beyond them is dropped,
// said once in the log. A pointer pressed again while held first lets go of its touch.

#include <map>
#include <set>

#include "platform/input_tap.h"
#include "platform/touch_tracker.h"
#include "platform/ui_interaction.h"

namespace qv {

class Log;

class PointerRouter {
public:
    explicit PointerRouter(World& world);

    // A pointer's press, move and release. Pointer ids are the caller's:
    // any int, as long as two pointers held at once differ.
    void Press(int pointer, Vec2 position);
    void Move(int pointer, Vec2 position);
    void Release(int pointer, Vec2 position);
    // The pointer left without a gesture.
    void Cancel(int pointer);
    // Every pointer left (the window lost focus): touches cancel, held widgets spring back.
    void CancelAll();

    // Feeds this frame's touch records; call once per frame before the world's frame.
    void FeedFrame(Input& input) { touches_.FeedFrame(input); }
    // Tells tap of every pointer event from now on (nullptr: none); the caller keeps it alive.
    void SetTap(InputTap* tap) { tap_ = tap; }

private:
    // Takes the press or drops it (false), saying so the first time.
    bool RoomFor(int pointer);

    Log& log_;
    bool droppedSaid_ = false;
    UiInteraction ui_;
    TouchTracker touches_;
    // Pointers to the touch id they drive, or claimed by the widgets.
    std::map<int, int> pointerToTouch_;
    std::set<int> claimedByUi_;
    InputTap* tap_ = nullptr;
};

}  // namespace qv
