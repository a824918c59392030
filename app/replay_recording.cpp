/*
 * Turns the start of a live session into a JSON header and puts such a header back into a fresh
 * world. ReplayStartHeader gathers settings, clock and saved values, and the Restore functions and
 * InstallReplayClock apply them on playback. ReplayResults sums up how a session ended, in a form
 * that can be compared between recording and playback. Saved values travel by JSON type: an
 * integer, float or string written by AddStored is what picks the setter in RestoreStoredValues.
 */
#include "app/replay_recording.h"

#include <algorithm>
#include <cstdio>
#include <cmath>

#include "app/headless.h"
#include "app/options.h"
#include "common/daily_run.h"
#include "common/play_score.h"
#include "common/saved_keys.h"
#include "platform/state_hash.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "progress/run_rewards.h"

namespace qv {

namespace {

// A key the store lacks is left out instead of written with a default, so the played-back store
// lacks it too.
void AddStored(const Store& store, std::string_view name, key::Kind kind, nlohmann::json& out) {
    if (!store.HasKey(name)) return;
    switch (kind) {
        case key::Kind::Int: out[std::string(name)] = store.GetInt(name); break;
        case key::Kind::Float: out[std::string(name)] = store.GetFloat(name); break;
        case key::Kind::Text: out[std::string(name)] = store.GetString(name); break;
    }
}

// Every saved value a session can read: the fixed keys and the built ones.
nlohmann::json StoredValues(const Store& store) {
    // Starts as an object so that an empty store is written as {} and not null, which
    // CheckReplayHeader would refuse.
    nlohmann::json out = nlohmann::json::object();
    for (const key::SavedKey& saved : key::kAll) AddStored(store, saved.name, saved.kind, out);
    // Ranks count from 1, mission slots below from 0.
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) {
        AddStored(store, key::HighScoreScore(rank), key::Kind::Int, out);
        AddStored(store, key::HighScoreName(rank), key::Kind::Text, out);
    }
    for (int slot = 0; slot < key::kMissionSlots; ++slot) AddStored(store, key::MissionState(slot), key::Kind::Int, out);
    return out;
}

// Always 16 digits, zero-padded: 255 becomes "00000000000000ff". Text keeps all 64 bits even in
// JSON readers that hold numbers as doubles.
std::string HashText(uint64_t hash) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace

// Must run before play changes the store, since the values are read as they stand at the call. The
// field names and types here are those CheckReplayHeader tests, so the two have to change
// together.
nlohmann::json ReplayStartHeader(World& world, const Options& options, const std::string& scene,
                                 uint64_t clockStartTicks) {
    const Store& store = world.store();
    const Vec2 screen = world.input().screenSize();
    return {
        {"game_version", std::string(kReplayGameVersion)},
        {"seed", options.seed},
        {"scene", scene},
        {"character", store.GetInt(key::kPlayerCharacter)},
        {"tutorial", store.GetInt(key::kTutorial)},
        {"lives", store.GetInt(key::kLives)},
        {"store", StoredValues(store)},
        {"services", options.headless ? "scripted" : "desktop"},
        {"ads", static_cast<int>(options.ads)},
        {"purchases", static_cast<int>(options.purchases)},
        {"screen", {screen.x, screen.y}},
        {"clock_start_ticks", clockStartTicks},
        {"clock_utc_offset", world.clock().utcOffsetSeconds()},
        {"save_id", store.GetString(key::kSaveId)},
    };
}

void RestoreDailyStart(World& world, const nlohmann::json& header) {
    // Older recordings have no offset; they had no daily button either.
    const auto offset = header.find("clock_utc_offset");
    // The offset is set even when the header has none, so that the host's own time zone cannot
    // leak into the playback. It comes before daily mode is entered, which then finds the recorded
    // clock offset in place.
    world.clock().SetUtcOffsetSeconds(offset != header.end() && offset->is_number_integer() ? offset->get<int64_t>()
                                                                                             : 0);
    const auto daily = header.find("daily");
    if (daily != header.end() && daily->is_string()) DailyRun::Enter(world, daily->get<std::string>());
}

// Sets only the names given and leaves other keys alone. Values that are neither numbers nor
// strings, such as null or true, are skipped.
void RestoreStoredValues(World& world, const nlohmann::json& stored) {
    Store& store = world.store();
    for (const auto& [name, value] : stored.items()) {
        if (value.is_number_integer()) {
            const auto n = value.get<int64_t>();
            // The store holds 32-bit integers, so larger ones are clamped instead of wrapping:
            // 3000000000 becomes 2147483647.
            store.SetInt(name, static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)));
        } else if (value.is_number_float()) {
            // A double beyond float's range has no float to become: such a file never came from a store.
            const double v = value.get<double>();
            // The bound lies just under the largest float, because converting a double beyond
            // float's range is undefined.
            if (std::isfinite(v) && std::fabs(v) <= 3.4e38) store.SetFloat(name, static_cast<float>(v));
        } else if (value.is_string()) {
            store.SetString(name, value.get<std::string>());
        }
    }
}

// The source is called whenever the clock is read, so what it captures must outlive it: the
// world's time in one form, the caller's elapsedMicros counter in the other.
void InstallReplayClock(World& world, uint64_t startTicks, bool fixedFrames, const uint64_t* elapsedMicros) {
    if (fixedFrames) {
        const Time& time = world.time();
        world.clock().SetSource([startTicks, &time] {
            // Rounds to the nearest tick, so a time a hair under a whole tick is not cut down to
            // the one before.
            return startTicks +
                   static_cast<uint64_t>(std::llround(time.unscaledTime() * DeviceClock::kTicksPerSecond));
        });
    } else {
        // Ten ticks make a microsecond, so 16667 elapsed microseconds add 166670 ticks.
        world.clock().SetSource([startTicks, elapsedMicros] { return startTicks + *elapsedMicros * 10; });
    }
}

nlohmann::json ReplayResults(World& world, const RunFigures& figures) {
    // The report reads the top-score table, whose keeper is made on first use: made first here,
    // the hash covers the same objects as the report's.
    HighScoreManager::_instance(world);
    // The score object may be absent, for example when no run has started; points and coins then
    // count as 0.
    const PlayScore* score = PlayScore::instance(world).get();
    const float points = score ? score->score : 0.0f;
    return {
        {"score", points},
        {"shown_score", RunRewards::ShownScore(points)},
        {"coins", score ? score->coinsCollected : 0},
        {"distance", world.store().GetInt(key::kStatDistanceRun)},
        {"game_seconds", world.time().time()},
        {"state_hash", HashText(HashWorldState(world))},
        {"path_hash", HashText(figures.pathHash)},
    };
}

}  // namespace qv
