#pragma once
// What a session is built from. The live game, a replay's re-simulation, a score's verification
// and the daily ghost's path all fill one of these and hand it to BuildSession (session.h), so
// no two of them can set a session up differently.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/audio.h"
#include "platform/math.h"
#include "services/install_services.h"

namespace qv {

struct ReplayData;

// Which of the world's log lines reach stderr. A re-simulation in the background keeps its
// log to itself: the player already saw those lines when the session was played.
enum class LogEcho { Everything, WarningsAndErrors, Nothing };

struct SessionSetup {
    uint64_t seed = 1;
    std::string scene;                 // the first scene, by name
    std::optional<int> character;      // saved as the chosen character before the first scene
    std::optional<int> speedAssist;    // saved as the speed assist (percent) before the first scene
    ServiceSetup services;             // form and scripted answers; the builder reads the product list
    // Progress: a save folder, locked for the session and written as play goes, or (empty) an
    // in-memory store that starts with storedValues and is written nowhere.
    std::filesystem::path saveDir;
    nlohmann::json storedValues = nlohmann::json::object();
    uint64_t clockStartTicks = 0;      // the device clock at the first frame (100 ns ticks, UTC)
    std::optional<int64_t> utcOffsetSeconds;  // the clock's offset; unset keeps the device's
    std::string dailyDate;             // daily mode on this day from the first scene on; empty: none
    // Frames of a fixed length (headless, and replays recorded so): the clock follows game time.
    // Otherwise it follows the frame times the session records or replays.
    bool fixedFrames = true;
    double fps = 60;                   // the fixed frame rate, when fixedFrames
    std::optional<Vec2> screen;        // set before the first scene (a replay's); else the front end's
    LogEcho echo = LogEcho::WarningsAndErrors;
    // A session nothing hears (headless, a re-simulation) makes its effects by their lengths only.
    ClipSound sound = ClipSound::Rendered;
    bool record = false;               // the session is recorded from its first frame (the live game)
    // A re-simulation: frames and input come from this recording, which must outlive the session.
    const ReplayData* replay = nullptr;
};

}  // namespace qv
