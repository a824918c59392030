/*
 * Turns script text into a time-ordered list of input events and hands single events to the input
 * model. Load reads the whole file and passes it to Parse, adding the path to the message if Parse
 * fails. Parse goes line by line, stops at the first bad line and sorts what it read at the end,
 * so events() is in time order after a successful Parse. FeedScriptedInput takes one such event at
 * a time; picking those that are due is up to its caller.
 */
#include "platform/input_script.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qv {

static bool ParsePhase(const std::string& word, TouchPhase& phase) {
    if (word == "began") phase = TouchPhase::Began;
    else if (word == "moved") phase = TouchPhase::Moved;
    else if (word == "stationary") phase = TouchPhase::Stationary;
    else if (word == "ended") phase = TouchPhase::Ended;
    else if (word == "canceled") phase = TouchPhase::Canceled;
    else return false;
    return true;
}

bool InputScript::Parse(const std::string& text, std::string& error) {
    events_.clear();
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        ScriptedInput event{};
        std::string kind;
        if (!(words >> event.at)) {
            // No time could be read: a line with nothing but spaces, tabs or a carriage return,
            // perhaps left after the comment was cut, is skipped but still counted in number.
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            error = "line " + std::to_string(number) + ": expected a time in seconds";
            return false;
        }
        bool ok = static_cast<bool>(words >> kind) && event.at >= 0;
        if (ok && kind == "touch") {
            std::string phase;
            event.kind = ScriptedInput::Kind::Touch;
            ok = static_cast<bool>(words >> event.touch.fingerId >> phase >> event.touch.position.x >>
                                   event.touch.position.y) &&
                 ParsePhase(phase, event.touch.phase);
            if (ok && (event.touch.fingerId < 0 || event.touch.fingerId > kMaxFingerId)) {
                error = "line " + std::to_string(number) + ": finger id " + std::to_string(event.touch.fingerId) +
                        " is not one of 0 to " + std::to_string(kMaxFingerId);
                return false;
            }
        } else if (ok && (kind == "button" || kind == "key")) {
            event.kind = kind == "button" ? ScriptedInput::Kind::Button : ScriptedInput::Kind::Key;
            ok = static_cast<bool>(words >> event.name);
        } else if (ok && kind == "tilt") {
            event.kind = ScriptedInput::Kind::Tilt;
            ok = static_cast<bool>(words >> event.tilt);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
        events_.push_back(event);
    }
    // Stable, so events with the same time keep their order in the script: a touch that begins and
    // ends at 0.50 still begins first.
    std::stable_sort(events_.begin(), events_.end(),
                     [](const ScriptedInput& a, const ScriptedInput& b) { return a.at < b.at; });
    return true;
}

bool InputScript::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    if (!file) {
        error = "cannot open input script " + path;
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!Parse(text.str(), error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

void FeedScriptedInput(const ScriptedInput& e, Input& input) {
    switch (e.kind) {
        case ScriptedInput::Kind::Touch: input.FeedTouch(e.touch); break;
        case ScriptedInput::Kind::Button:
            // Press and release are fed in the same call, so the script needs no line to let go.
            input.PressButton(e.name);
            input.ReleaseButton(e.name);
            break;
        case ScriptedInput::Kind::Key:
            input.PressKey(e.name);
            input.ReleaseKey(e.name);
            break;
        // The script gives x alone; y and z are set to 0.
        case ScriptedInput::Kind::Tilt: input.SetAcceleration({e.tilt, 0, 0}); break;
    }
}

}  // namespace qv
