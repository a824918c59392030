/*
 * Turns the command line into an Options and holds the usage text. ParseOptions walks argv once,
 * range-checks numbers through ReadDouble and ReadInt, stores each value as it goes, and looks at
 * combinations of options only after the last argument. It stops at the first problem with one
 * message, which main() prints with the usage before exiting with 2. CheckReadableFile stands
 * apart: main() calls it later, before the input script is loaded and the session is built.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/number_text.h"

namespace qv {

namespace {

// Plain decimal only ("60", "0.5", "-3"): no spaces, no hex, no exponent, nothing after it.
bool ReadDouble(std::string_view text, double lo, double hi, double& out) {
    double value = 0;
    // With the fixed format "1e3" stops at the e, and the end-pointer test below then rejects it.
    const auto [ptr, ec] = FromChars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    // The finite test is needed besides the range: NaN compares false with both lo and hi and
    // would pass them.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value) ||
        value < lo || value > hi)
        return false;
    // Written only after every check, so a rejected value leaves the caller's default in place.
    out = value;
    return true;
}

// Whole decimal numbers from lo to hi, both included. Empty text and numbers too big for long long
// fail through ec, "12x" through the end pointer; out is untouched on failure.
bool ReadInt(std::string_view text, long long lo, long long hi, long long& out) {
    long long value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size() || value < lo || value > hi) return false;
    out = value;
    return true;
}

}  // namespace

// Tests the file by opening it, since the file type says nothing about permission. The file is
// closed again on return, so the later load opens it anew.
bool CheckReadableFile(const std::string& path, std::string& error) {
    std::error_code status;
    // The error_code overload reports failure without throwing. A directory sets no code, so its
    // message ends at "is not a file" with no reason after it. The test comes before the open
    // because on Linux an ifstream can open a directory.
    if (!std::filesystem::is_regular_file(path, status)) {
        error = "\"" + path + "\" is not a file" + (status ? ": " + status.message() : std::string());
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "\"" + path + "\" cannot be read: " + std::strerror(errno);
        return false;
    }
    return true;
}

// One literal with static lifetime, so callers may keep the pointer. Nothing ties the text to the
// parser: a new option, range or default has to be changed here as well as in ParseOptions or
// Options.
const char* UsageText() {
    return "usage: quorvane [options]\n"
           "  --headless            run without a window; prints a JSON report\n"
           "  --scene NAME          first scene (Home, GamePlay, StartUp, PooledRun)\n"
           "  --seconds S           game seconds to run (headless default 60; window: quit after)\n"
           "  --fps F               fixed frame rate of a headless run (default 60)\n"
           "  --seed N              random seed (default 1)\n"
           "  --autoplay            let the autopilot play\n"
           "  --input FILE          replay scripted touches and buttons\n"
           "  --character N         play character N (0 to 3)\n"
           "  --save-dir DIR        where the saved progress lives\n"
           "  --runs N              end after the Nth game over (play again in between; without\n"
           "                        --seconds at most an hour of game time a run)\n"
           "  --lose-after S        the autopilot stops avoiding hazards S seconds into each run\n"
           "  --revive stored|video|none     how the autopilot answers the revive offer (default none)\n"
           "  --watch-loss          the autopilot watches \"Why did I lose?\" at each game over\n"
           "  --ads complete|skip|none       headless: rewarded videos are watched, closed early, or absent\n"
           "  --purchases ok|fail|cancel     headless: purchases succeed, fail, or are cancelled\n"
           "  --screenshot FILE     window mode: save the frame at --at seconds as PNG and quit\n"
           "  --at SECONDS          game time of the screenshot\n"
           "  --when PATH           the screenshot waits for the object at PATH to show;\n"
           "                        with --seconds the game runs on until then\n"
           "  --width W --height H  window size (default 1280x720); headless: the screen's\n"
           "                        pixels that scripted touches land on (default 1080x1920)\n"
           "  --no-vsync            do not wait for the display's refresh\n"
           "  --max-fps F           window mode: at most F frames a second (default 60)\n"
           "  --frame-times FILE    window mode: write each frame's real and CPU milliseconds\n"
           "  --replay FILE         watch a recorded session (Space pause, 1 2 3 speeds, Left/Right\n"
           "                        seek, a seek bar); headless: re-simulate it and print its report\n"
           "  --quit-at-end         with --replay in the window: quit once it has ended (and the\n"
           "                        --input script, which works the controls, has run out)\n"
           "  --ghost-path          with --replay: print the runner's path through the replay's daily\n"
           "                        run (one line a frame), as the daily ghost is drawn from\n"
           "  --verify-scores       headless: re-simulate every kept replay and print a table\n"
           "  --json                with --verify-scores: one JSON object a line, linked replays first\n"
           "  --daily               play the daily run: today's seed (UTC), the same for every player\n";
}

// Expects options to hold its defaults, since only what the arguments name is written. When an
// option is repeated the last value wins. After a false return options may be half filled, so the
// caller must not go on with it.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it as an option.
        // It may start with a dash: "--seconds -3" reaches the range check and is refused there,
        // as is "--seconds --daily".
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        // Always returns false, so a branch can set the message and leave in one statement.
        auto bad = [&](std::string_view v, const char* expected) {
            error = "bad value \"" + std::string(v) + "\" for " + std::string(arg) + ": expected " + expected;
            return false;
        };
        std::string_view v;
        long long n = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--no-vsync") {
            options.vsync = false;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so "--help" followed by an unknown option still ends in
            // the error.
            options.showHelp = true;
        } else if (arg == "--scene") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a scene name");
            options.scene = v;
        } else if (arg == "--seconds") {
            if (!value(v)) return false;
            if (!ReadDouble(v, 0, 7 * 24 * 3600.0, options.seconds)) return bad(v, "seconds from 0 to 604800");
            // Tells a typed 60 from the default 60. In main(), "--runs 3" without --seconds gets a
            // limit of 3 * 3600 = 10800 game seconds; with --seconds the typed value holds.
            options.secondsGiven = true;
        } else if (arg == "--fps") {
            if (!value(v)) return false;
            // main() multiplies this into the headless frame cap: 60 seconds at 60 fps give 60 *
            // 60 * 4 + 10 = 14410 frames. The largest --seconds and --fps give about 2.4 billion,
            // which needs the long long used there.
            if (!ReadDouble(v, 1, 1000, options.fps)) return bad(v, "a frame rate from 1 to 1000");
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            // ReadInt works in long long, so the upper half of uint64_t cannot be asked for.
            if (!ReadInt(v, 0, INT64_MAX, n)) return bad(v, "a whole number 0 or above");
            options.seed = static_cast<uint64_t>(n);
        } else if (arg == "--character") {
            if (!value(v)) return false;
            if (!ReadInt(v, 0, 3, n)) return bad(v, "a character number from 0 to 3");
            options.character = static_cast<int>(n);
        } else if (arg == "--save-dir") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a directory");
            options.saveDir = v;
        } else if (arg == "--runs") {
            if (!value(v)) return false;
            // 0 is refused because it is the field's value for no limit; the upper bound keeps the
            // cast to int lossless.
            if (!ReadInt(v, 1, 1000000, n)) return bad(v, "a number of runs from 1");
            options.runs = static_cast<int>(n);
        } else if (arg == "--lose-after") {
            if (!value(v)) return false;
            // Negative values are refused because the default of -1 means never; 0 stops the
            // avoiding as soon as a run begins.
            if (!ReadDouble(v, 0, 7 * 24 * 3600.0, options.loseAfter)) return bad(v, "seconds from 0");
        } else if (arg == "--watch-loss") {
            options.watchLoss = true;
        } else if (arg == "--revive") {
            if (!value(v)) return false;
            // Exact, lower-case matches only. main() hands the choice to the autopilot, so it has
            // no effect without --autoplay.
            if (v == "stored") options.revive = ReviveChoice::Stored;
            else if (v == "video") options.revive = ReviveChoice::Video;
            else if (v == "none") options.revive = ReviveChoice::None;
            else return bad(v, "stored, video or none");
        } else if (arg == "--ads") {
            if (!value(v)) return false;
            if (v == "complete") options.ads = AdScript::Complete;
            else if (v == "skip") options.ads = AdScript::Skip;
            else if (v == "none") options.ads = AdScript::None;
            else return bad(v, "complete, skip or none");
        } else if (arg == "--purchases") {
            if (!value(v)) return false;
            if (v == "ok") options.purchases = PurchaseScript::Ok;
            else if (v == "fail") options.purchases = PurchaseScript::Fail;
            else if (v == "cancel") options.purchases = PurchaseScript::Cancel;
            else return bad(v, "ok, fail or cancel");
        } else if (arg == "--input") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a script file");
            options.inputFile = v;
        } else if (arg == "--screenshot") {
            if (!value(v)) return false;
            options.screenshot = v;
        } else if (arg == "--max-fps") {
            if (!value(v)) return false;
            if (!ReadDouble(v, 1, 1000, options.maxFps)) return bad(v, "frames a second from 1 to 1000");
        } else if (arg == "--when") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "an object path");
            options.screenshotWhen = v;
        } else if (arg == "--at") {
            if (!value(v)) return false;
            // Starting at 0 keeps negative numbers free to mean that --at was not given, which the
            // check after the loop relies on.
            if (!ReadDouble(v, 0, 3600, options.screenshotAt)) return bad(v, "seconds from 0 to 3600");
        } else if (arg == "--width" || arg == "--height") {
            if (!value(v)) return false;
            if (!ReadInt(v, 64, 8192, n)) return bad(v, "pixels from 64 to 8192");
            (arg == "--width" ? options.width : options.height) = static_cast<int>(n);
            // Either option sets this, and the other side keeps its default: "--width 800" alone
            // asks for 800x720.
            options.sizeGiven = true;
        } else if (arg == "--replay") {
            if (!value(v)) return false;
            if (v.empty()) return bad(v, "a replay file");
            options.replayFile = v;
        } else if (arg == "--quit-at-end") {
            options.quitAtEnd = true;
        } else if (arg == "--ghost-path") {
            options.ghostPath = true;
        } else if (arg == "--verify-scores") {
            options.verifyScores = true;
        } else if (arg == "--json") {
            options.verifyJson = true;
        } else if (arg == "--daily") {
            // main() replaces the seed after parsing, so --daily beats --seed in whichever order
            // they come.
            options.daily = true;
        } else if (arg == "--frame-times") {
            if (!value(v)) return false;
            options.frameTimesFile = v;
        } else {
            // Options are compared whole and there are no positional arguments, so "--fps=30" and
            // a bare word both end here.
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    // Checked after the loop so that the order does not matter: --ghost-path may come before or
    // after its --replay.
    if (options.ghostPath && options.replayFile.empty()) {
        error = "--ghost-path needs --replay FILE";
        return false;
    }
    // A screenshot without --at is taken at 3 seconds; an explicit "--at 0" is not negative and
    // stays 0.
    if (!options.screenshot.empty() && options.screenshotAt < 0) options.screenshotAt = 3;
    if (options.verifyJson && !options.verifyScores) {
        error = "--json goes with --verify-scores";
        return false;
    }
    return true;
}

}  // namespace qv
