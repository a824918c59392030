/*
 * Copies a store's saved values into a JSON object and writes such an object back into another
 * world's store. SessionStartRecord embeds what StoredValues returns as its "store" field, and
 * RestoreStoredValues accepts an object of that shape. The JSON type of each value is the only
 * link between the two directions, since no kind is recorded beside it. InstallReplayClock is
 * separate: it takes a start tick, which the record holds as "clock_start_ticks".
 */
#include "session/session_start.h"

#include <algorithm>
#include <cmath>

#include "common/access/access_settings.h"
#include "common/access/key_bindings.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "session/session_setup.h"

namespace qv {

namespace {

void AddStored(const Store& store, std::string_view name, key::Kind kind, nlohmann::json& out) {
    // An absent key stays out of the object, so a fresh store filled from it still lacks that key
    // and its readers fall back to their defaults.
    if (!store.HasKey(name)) return;
    switch (kind) {
        case key::Kind::Int: out[std::string(name)] = store.GetInt(name); break;
        case key::Kind::Float: out[std::string(name)] = store.GetFloat(name); break;
        case key::Kind::Text: out[std::string(name)] = store.GetString(name); break;
    }
}

}  // namespace

// Keys built from a number or an action need a loop of their own here; a saved value that no loop
// reaches is not carried into a replay.
nlohmann::json StoredValues(const Store& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const key::SavedKey& saved : key::kAll) AddStored(store, saved.name, saved.kind, out);
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) {
        AddStored(store, key::HighScoreScore(rank), key::Kind::Int, out);
        AddStored(store, key::HighScoreName(rank), key::Kind::Text, out);
        AddStored(store, key::HighScoreAssisted(rank), key::Kind::Int, out);
    }
    for (int slot = 0; slot < key::kMissionSlots; ++slot) AddStored(store, key::MissionState(slot), key::Kind::Int, out);
    // The accessibility options and key bindings: a replay plays with the ones it was recorded with.
    for (std::string_view name : key::kAccessKeys) AddStored(store, name, key::Kind::Int, out);
    for (const ActionInfo& action : Actions())
        for (int slot = 0; slot < kSlotCount; ++slot)
            AddStored(store, BindingKey(action.action, slot), key::Kind::Text, out);
    return out;
}

// Keys missing from stored keep whatever the world's store already holds, so an exact copy needs a
// fresh store. Values that are neither numbers nor strings are skipped.
void RestoreStoredValues(World& world, const nlohmann::json& stored) {
    Store& store = world.store();
    for (const auto& [name, value] : stored.items()) {
        if (value.is_number_integer()) {
            const auto n = value.get<int64_t>();
            // Clamping comes before narrowing: 3000000000 becomes 2147483647 instead of wrapping
            // to a negative number.
            store.SetInt(name, static_cast<int32_t>(std::clamp<int64_t>(n, INT32_MIN, INT32_MAX)));
        } else if (value.is_number_float()) {
            // A double beyond float's range has no float to become: such a file never came from a store.
            const double v = value.get<double>();
            if (std::isfinite(v) && std::fabs(v) <= 3.4e38) store.SetFloat(name, static_cast<float>(v));
        } else if (value.is_string()) {
            store.SetString(name, value.get<std::string>());
        }
    }
}

// The clock source keeps elapsedMicros itself and reads through it at each call, so it must
// outlive the source. With fixedFrames it is not used.
void InstallReplayClock(World& world, uint64_t startTicks, bool fixedFrames, const uint64_t* elapsedMicros) {
    if (fixedFrames) {
        const Time& time = world.time();
        world.clock().SetSource([startTicks, &time] {
            return startTicks +
                   static_cast<uint64_t>(std::llround(time.unscaledTime() * DeviceClock::kTicksPerSecond));
        });
    } else {
        // One microsecond is ten ticks, so 16667 elapsed adds 166670.
        world.clock().SetSource([startTicks, elapsedMicros] { return startTicks + *elapsedMicros * 10; });
    }
}

nlohmann::json SessionStartRecord(World& world, const SessionSetup& setup) {
    const Store& store = world.store();
    const Vec2 screen = world.input().screenSize();
    nlohmann::json record = {
        {"seed", setup.seed},
        {"scene", setup.scene},
        {"character", store.GetInt(key::kPlayerCharacter)},
        {"tutorial", store.GetInt(key::kTutorial)},
        {"lives", store.GetInt(key::kLives)},
        {"store", StoredValues(store)},
        {"services", setup.services.form == ServiceForm::Desktop ? "desktop" : "scripted"},
        {"ads", static_cast<int>(setup.services.ads)},
        {"purchases", static_cast<int>(setup.services.purchases)},
        {"screen", {screen.x, screen.y}},
        {"clock_start_ticks", setup.clockStartTicks},
        {"clock_utc_offset", world.clock().utcOffsetSeconds()},
        {"save_id", store.GetString(key::kSaveId)},
        // Readers see which assists the session began with; the settings themselves travel in
        // "store", and an older header without this field had none.
        {"assists", AccessSettings::Load(store).Assists()},
    };
    // The field exists only when a date is set, so readers must test for its presence.
    if (!setup.dailyDate.empty()) record["daily"] = setup.dailyDate;
    return record;
}

}  // namespace qv
