/*
 * Decides at the press whether a pointer drives the widgets or a touch, and sends its later events
 * the same way until it lets go. A held pointer is in claimedByUi_ or pointerToTouch_, not both,
 * since RoomFor clears any old hold before Press records a new one. Moves and releases of a
 * pointer in neither, such as one whose press was dropped, go no further than the tap, which hears
 * each event before it is routed.
 */
#include "platform/pointer_router.h"

#include <string>

#include "platform/log.h"
#include "platform/world.h"

namespace qv {

PointerRouter::PointerRouter(World& world) : log_(world.log()), ui_(world) {}

bool PointerRouter::RoomFor(int pointer) {
    // Pressed again while held: the old press lets go first, as a device that lost its release.
    // (Not through Cancel: the tap has the press, and a replay of it must do the same.)
    if (claimedByUi_.erase(pointer)) ui_.PointerUp(pointer, {-1e9f, -1e9f});
    if (auto held = pointerToTouch_.find(pointer); held != pointerToTouch_.end()) {
        touches_.Cancel(held->second);
        pointerToTouch_.erase(held);
    }
    // Counted after the old hold is gone, so a pointer pressed again while held does not count
    // twice.
    const size_t holding = pointerToTouch_.size() + claimedByUi_.size();
    if (holding < TouchTracker::kMaxFingers && !touches_.full()) return true;
    if (!droppedSaid_) {
        droppedSaid_ = true;
        log_.Warning("more than " + std::to_string(TouchTracker::kMaxFingers) +
                     " pointers at once: the extra presses are dropped");
    }
    return false;
}

void PointerRouter::Press(int pointer, Vec2 position) {
    if (tap_) tap_->OnPointer(InputTap::Pointer::Press, pointer, position);
    if (!RoomFor(pointer)) return;
    // The widgets are asked first; a touch id is taken only when they decline the press.
    if (ui_.PointerDown(pointer, position)) {
        claimedByUi_.insert(pointer);
        return;
    }
    const int touchId = touches_.FreeId();
    pointerToTouch_[pointer] = touchId;
    touches_.Press(touchId, position);
}

void PointerRouter::Move(int pointer, Vec2 position) {
    if (tap_) tap_->OnPointer(InputTap::Pointer::Move, pointer, position);
    // The claim made at the press decides, not the current position, so a drag that leaves its
    // widget still goes to ui_.
    if (claimedByUi_.count(pointer)) {
        ui_.PointerMove(pointer, position);
        return;
    }
    auto found = pointerToTouch_.find(pointer);
    if (found != pointerToTouch_.end()) touches_.Move(found->second, position);
}

void PointerRouter::Release(int pointer, Vec2 position) {
    if (tap_) tap_->OnPointer(InputTap::Pointer::Release, pointer, position);
    if (claimedByUi_.erase(pointer)) {
        ui_.PointerUp(pointer, position);
        return;
    }
    auto found = pointerToTouch_.find(pointer);
    if (found == pointerToTouch_.end()) return;
    touches_.Release(found->second, position);
    pointerToTouch_.erase(found);
}

void PointerRouter::Cancel(int pointer) {
    if (tap_) tap_->OnPointer(InputTap::Pointer::Cancel, pointer, {});
    // Released far off screen: a held widget springs back without a click.
    if (claimedByUi_.erase(pointer)) {
        ui_.PointerUp(pointer, {-1e9f, -1e9f});
        return;
    }
    auto found = pointerToTouch_.find(pointer);
    if (found == pointerToTouch_.end()) return;
    touches_.Cancel(found->second);
    pointerToTouch_.erase(found);
}

void PointerRouter::CancelAll() {
    // One event covers all pointers; the 0 names none of them.
    if (tap_) tap_->OnPointer(InputTap::Pointer::CancelAll, 0, {});
    touches_.CancelAll();
    pointerToTouch_.clear();
    for (int pointer : claimedByUi_) ui_.PointerUp(pointer, {-1e9f, -1e9f});
    claimedByUi_.clear();
}

}  // namespace qv
