#include "session/session_start.h"

#include <algorithm>
#include <cmath>

#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"
#include "session/session_spec.h"

namespace qv {

namespace {

void AddStored(const Store& store, std::string_view name, key::Kind kind, nlohmann::json& out) {
    if (!store.HasKey(name)) return;
    switch (kind) {
        case key::Kind::Int: out[std::string(name)] = store.GetInt(name); break;
        case key::Kind::Float: out[std::string(name)] = store.GetFloat(name); break;
        case key::Kind::Text: out[std::string(name)] = store.GetString(name); break;
    }
}

}  // namespace

nlohmann::json StoredValues(const Store& store) {
    nlohmann::json out = nlohmann::json::object();
    for (const key::SavedKey& saved : key::kAll) AddStored(store, saved.name, saved.kind, out);
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) {
        AddStored(store, key::HighScoreScore(rank), key::Kind::Int, out);
        AddStored(store, key::HighScoreName(rank), key::Kind::Text, out);
    }
    for (int slot = 0; slot < key::kMissionSlots; ++slot) AddStored(store, key::MissionState(slot), key::Kind::Int, out);
    return out;
}

void RestoreStoredValues(World& world, const nlohmann::json& stored) {
    Store& store = world.store();
    for (const auto& [name, value] : stored.items()) {
        if (value.is_number_integer()) {
            const auto n = value.get<int64_t>();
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

void InstallReplayClock(World& world, uint64_t startTicks, bool fixedFrames, const uint64_t* elapsedMicros) {
    if (fixedFrames) {
        const Time& time = world.time();
        world.clock().SetSource([startTicks, &time] {
            return startTicks +
                   static_cast<uint64_t>(std::llround(time.unscaledTime() * DeviceClock::kTicksPerSecond));
        });
    } else {
        world.clock().SetSource([startTicks, elapsedMicros] { return startTicks + *elapsedMicros * 10; });
    }
}

nlohmann::json SessionStartRecord(World& world, const SessionSpec& spec) {
    const Store& store = world.store();
    const Vec2 screen = world.input().screenSize();
    nlohmann::json record = {
        {"seed", spec.seed},
        {"scene", spec.scene},
        {"character", store.GetInt(key::kPlayerCharacter)},
        {"tutorial", store.GetInt(key::kTutorial)},
        {"lives", store.GetInt(key::kLives)},
        {"store", StoredValues(store)},
        {"services", spec.services.form == ServiceForm::Desktop ? "desktop" : "scripted"},
        {"ads", static_cast<int>(spec.services.ads)},
        {"purchases", static_cast<int>(spec.services.purchases)},
        {"screen", {screen.x, screen.y}},
        {"clock_start_ticks", spec.clockStartTicks},
        {"clock_utc_offset", world.clock().utcOffsetSeconds()},
        {"save_id", store.GetString(key::kSaveId)},
    };
    if (!spec.dailyDate.empty()) record["daily"] = spec.dailyDate;
    return record;
}

}  // namespace qv
