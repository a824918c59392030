#pragma once
// Scripted input, replayed alike headless and in a window (script_replay.h):
// touches go through the widgets' hit tests as a finger would. One event a line,
// at a game time in seconds; '#' starts a comment:
//   0.50 touch 0 began 540 300      (finger id 0..kMaxFingerId, phase, x, y in pixels, y up)
//   0.55 touch 0 moved 540 600
//   0.60 touch 0 ended 540 900
//   1.00 button Up                   (a named button pressed for one frame)
//   2.00 key b                       (a key pressed for one frame)
//   3.00 tilt -0.4                   (accelerometer x from now on)

#include <string>
#include <vector>

#include "platform/input.h"

namespace qv {

struct ScriptedInput {
    enum class Kind { Touch, Button, Key, Tilt } kind;
    double at = 0;  // game seconds
    Touch touch;
    std::string name;  // button or key
    float tilt = 0;
};

// Gives one scripted button, key or tilt to the input as a front end would
// feed it (touches go through the pointer router instead).
void FeedScriptedInput(const ScriptedInput& event, Input& input);

class InputScript {
public:
    // A hand has ten fingers and a screen reports a few dozen at most: a larger id is no finger.
    static constexpr int kMaxFingerId = 1000;

    // Parses a script; false with a message naming the line on the first bad one.
    bool Parse(const std::string& text, std::string& error);
    bool Load(const std::string& path, std::string& error);
    const std::vector<ScriptedInput>& events() const { return events_; }

private:
    std::vector<ScriptedInput> events_;
};

}  // namespace qv
