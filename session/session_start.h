#pragma once
// The parts of a session's start that a recording holds and a re-simulation puts back: the
// saved values it reads, the device clock as a function of the frames, the day it is on.

#include <cstdint>
#include <nlohmann/json.hpp>

namespace qv {

class World;
class Store;
struct SessionSetup;

// Every saved value a session can read (the fixed keys and the built ones), by key.
nlohmann::json StoredValues(const Store& store);
// Puts the values StoredValues gave into the world's saved store.
void RestoreStoredValues(World& world, const nlohmann::json& stored);
// Makes the world's device clock a function of the frames: the start ticks plus the game's
// unscaled time (fixed frames) or the recorded frame times (*elapsedMicros).
void InstallReplayClock(World& world, uint64_t startTicks, bool fixedFrames, const uint64_t* elapsedMicros);
// The session's start as its replays record it, taken just before the first scene loads:
// seed, scene, character, saved values, services, screen, clock, the save's id and (daily) the day.
nlohmann::json SessionStartRecord(World& world, const SessionSetup& setup);

}  // namespace qv
