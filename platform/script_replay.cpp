/*
 * Feeds the script's due events in order, touches to the pointer router and everything else
 * straight to the input. next_ only moves forward, so an event is applied once, and a slow frame
 * applies several in one call.
 */
#include "platform/script_replay.h"

namespace qv {

void ScriptReplay::ApplyDue(double gameSeconds, PointerRouter& pointers, Input& input) {
    const auto& events = script_.events();
    // The tolerance absorbs rounding in summed frame times: ten steps of 0.1 give
    // 0.9999999999999999, and an event at 1.0 must still fire then.
    while (next_ < events.size() && events[next_].at <= gameSeconds + 1e-9) {
        const ScriptedInput& e = events[next_++];
        if (e.kind != ScriptedInput::Kind::Touch) {
            FeedScriptedInput(e, input);
            continue;
        }
        int pointer = kScriptPointerBase + e.touch.fingerId;
        switch (e.touch.phase) {
            case TouchPhase::Began: pointers.Press(pointer, e.touch.position); break;
            case TouchPhase::Moved: pointers.Move(pointer, e.touch.position); break;
            case TouchPhase::Ended: pointers.Release(pointer, e.touch.position); break;
            case TouchPhase::Canceled: pointers.Cancel(pointer); break;
            case TouchPhase::Stationary: break;  // a held finger is reported every frame anyway
        }
    }
}

}  // namespace qv
