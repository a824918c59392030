#pragma once
// Replays an input script in window mode as a player's hands would: scripted
// touches go through the same path as the mouse, so a press on a button is a
// click there, and buttons, keys and tilt reach the input as in headless runs.

#include "frontend/pointer_target.h"
#include "frontend/sdl_input.h"
#include "platform/input_script.h"

namespace qv {

class ScriptReplay {
public:
    explicit ScriptReplay(const InputScript& script) : script_(script) {}
    // Applies every event due at or before gameSeconds not applied yet.
    void ApplyDue(double gameSeconds, SdlInput& pointers, PointerTarget& ui, Input& input);
    bool finished() const { return next_ >= script_.events().size(); }

private:
    // Scripted fingers use pointer ids far from SDL's, so they never collide with the mouse.
    static constexpr int kScriptPointerBase = 1 << 24;
    const InputScript& script_;
    size_t next_ = 0;
};

}  // namespace qv
