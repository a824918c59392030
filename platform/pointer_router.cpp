/*
 * Binds a pointer at its press to the widgets or to a touch id, and sends its later events by that
 * binding, not by where it has moved. The binding lives in claimedByUi_ or pointerToTouch_ until a
 * release or cancel removes it. The tap hears each event before routing, even one for a pointer in
 * neither table, which goes no further.
 */
#include "platform/pointer_router.h"

namespace qv {

void PointerRouter::Press(int pointer, Vec2 position) {
    if (tap_) tap_->OnPointer(InputTap::Pointer::Press, pointer, position);
    if (ui_.PointerDown(pointer, position)) {
        claimedByUi_.insert(pointer);
        return;
    }
    int touchId = touches_.FreeId();
    pointerToTouch_[pointer] = touchId;
    touches_.Press(touchId, position);
}

void PointerRouter::Move(int pointer, Vec2 position) {
    if (tap_) tap_->OnPointer(InputTap::Pointer::Move, pointer, position);
    if (claimedByUi_.count(pointer)) {
        ui_.PointerMove(pointer, position);
        return;
    }
    auto found = pointerToTouch_.find(pointer);
    if (found != pointerToTouch_.end()) touches_.Move(found->second, position);
}

void PointerRouter::Release(int pointer, Vec2 position) {
    if (tap_) tap_->OnPointer(InputTap::Pointer::Release, pointer, position);
    // erase returns the number removed, so one call both tests the claim and ends it.
    if (claimedByUi_.erase(pointer)) {
        ui_.PointerUp(pointer, position);
        return;
    }
    auto found = pointerToTouch_.find(pointer);
    if (found == pointerToTouch_.end()) return;
    // found supplies the touch id, so its entry is erased only afterwards.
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
    if (tap_) tap_->OnPointer(InputTap::Pointer::CancelAll, 0, {});
    touches_.CancelAll();
    pointerToTouch_.clear();
    // Cleared after the loop, since the loop walks this set.
    for (int pointer : claimedByUi_) ui_.PointerUp(pointer, {-1e9f, -1e9f});
    claimedByUi_.clear();
}

}  // namespace qv
