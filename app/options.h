#pragma once
// The command line of quorvane.

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

struct Options {
    bool headless = false;
    bool autoplay = false;
    std::string scene;  // empty: the start-up loader (window) or "GamePlay" (headless)
    double seconds = 60;
    bool secondsGiven = false;  // window mode quits after --seconds only when given
    double fps = 60;
    uint64_t seed = 1;
    std::string saveDir;
    std::string inputFile;
    std::optional<int> character;
    // Window mode (and the screen of a headless run)
    std::string screenshot;
    double screenshotAt = -1;
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // headless runs take --width/--height as their screen only when given
    bool vsync = true;
    std::string frameTimesFile;
    bool showHelp = false;
};

// Parses argv; false with a message in error for an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
const char* UsageText();

}  // namespace qv
