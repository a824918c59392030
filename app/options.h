#pragma once
// The command line of quorvane.

#include <cstdint>
#include <optional>
#include <string>

#include "app/autopilot.h"
#include "services/scripted_advertising.h"
#include "services/scripted_purchasing.h"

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
    std::optional<int> speedAssist;  // --speed-assist: percent, saved in the store like the setting
    // Whole game loops: end after this many game overs (0: no limit); the autopilot stops
    // avoiding hazards loseAfter seconds into each run (< 0: never) and answers the revive offer.
    int runs = 0;
    double loseAfter = -1;
    ReviveChoice revive = ReviveChoice::None;
    // The autopilot watches "Why did I lose?" at each game over before playing again.
    bool watchLoss = false;
    // Headless answers of the advertising and purchase services.
    AdScript ads = AdScript::Complete;
    PurchaseScript purchases = PurchaseScript::Ok;
    // Window mode (and the screen of a headless run)
    std::string screenshot;
    double screenshotAt = -1;
    std::string screenshotWhen;  // object path: the screenshot waits for it to show
    int width = 1280;
    int height = 720;
    bool sizeGiven = false;  // headless runs take --width/--height as their screen only when given
    bool vsync = true;
    double maxFps = 60;
    std::string frameTimesFile;
    std::string replayFile;     // --replay: re-simulate this recorded session
    bool quitAtEnd = false;     // --quit-at-end: a watched replay quits once it has ended
    bool ghostPath = false;     // --ghost-path: with --replay, print its daily run's path instead
    bool verifyScores = false;  // --verify-scores: re-simulate every kept replay
    bool verifyJson = false;    // --json: the verification as JSON lines, for the game's own panel
    bool daily = false;         // --daily: the seed of the day (UTC) instead of --seed
    bool showHelp = false;
};

// Parses argv; false with a message in error for an unknown option or a bad value.
bool ParseOptions(int argc, char** argv, Options& options, std::string& error);
const char* UsageText();
// True when path names a regular file this process can read; otherwise false with the reason.
bool CheckReadableFile(const std::string& path, std::string& error);

}  // namespace qv
