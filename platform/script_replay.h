#pragma once
// Replays an input script as a player's hands would: scripted touches go
// through the pointer router like the mouse and fingers, so a touch that lands
// on a button clicks it, and buttons, keys and tilt reach the input directly.
// The same replay runs in window mode and headless.

#include "platform/input_script.h"
#include "platform/pointer_router.h"

namespace qv {

class ScriptReplay {
public:
    explicit ScriptReplay(const InputScript& script) : script_(script) {}
    // Applies every event due at or before gameSeconds not applied yet.
    void ApplyDue(double gameSeconds, PointerRouter& pointers, Input& input);
    bool finished() const { return next_ >= script_.events().size(); }

private:
    // Scripted fingers use pointer ids far from the devices', so they never collide with the mouse.
    static constexpr int kScriptPointerBase = 1 << 24;
    const InputScript& script_;
    size_t next_ = 0;
};

}  // namespace qv
