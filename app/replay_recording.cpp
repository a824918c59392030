#include "app/replay_recording.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "common/daily_run.h"
#include "common/play_score.h"
#include "common/saved_keys.h"
#include "platform/replay_file.h"
#include "platform/state_hash.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "progress/run_rewards.h"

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

// Every saved value a session can read: the fixed keys and the built ones.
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

std::string HashText(uint64_t hash) {
    char text[32];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// "run-20261223-204501-123-4567": sorts by when it was made; the pid keeps two games apart.
std::string NewReplayName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char name[64];
    std::snprintf(name, sizeof name, "run-%04d%02d%02d-%02d%02d%02d-%03d-%d", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis),
                  static_cast<int>(::getpid()));
    return name + std::string(kReplayExtension);
}

struct KeptReplay {
    std::filesystem::path path;
    int score = 0;
};

std::vector<KeptReplay> ListReplays(const std::filesystem::path& folder) {
    std::vector<KeptReplay> kept;
    std::error_code status;
    for (const auto& entry : std::filesystem::directory_iterator(folder, status)) {
        if (!entry.is_regular_file(status) || entry.path().extension() != kReplayExtension) continue;
        // The day's best daily run is kept by its own rule (app/daily_best.h), not among the sessions.
        if (entry.path().filename().string().starts_with("daily-")) continue;
        ReplayData replay;
        std::string error;
        KeptReplay item{entry.path(), INT32_MIN};
        // An unreadable file is kept in the list (and so pruned like any other) with no score.
        if (ReadReplayFile(entry.path(), replay, error)) {
            const auto results = replay.header.find("results");
            if (results != replay.header.end() && results->is_object() && results->contains("shown_score") &&
                (*results)["shown_score"].is_number_integer())
                item.score = (*results)["shown_score"].get<int>();
        }
        kept.push_back(std::move(item));
    }
    // Newest first: the names sort by time.
    std::sort(kept.begin(), kept.end(), [](const KeptReplay& a, const KeptReplay& b) { return a.path > b.path; });
    return kept;
}

// Points each top-score entry at a replay of its score, keeping links that still fit.
void LinkTopScores(World& world, const std::vector<KeptReplay>& replays) {
    Store& store = world.store();
    const std::vector<Scores> table = HighScoreManager::_instance(world).GetHighScore();
    std::vector<std::string> used;
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) {
        const std::string linkKey = key::HighScoreReplay(rank);
        if (rank > static_cast<int>(table.size())) {
            if (store.HasKey(linkKey)) store.DeleteKey(linkKey);
            continue;
        }
        const int score = table[static_cast<size_t>(rank - 1)].score;
        const std::string current = store.GetString(linkKey);
        auto fits = [&](const KeptReplay& r) {
            const std::string name = r.path.filename().string();
            return r.score == score && std::find(used.begin(), used.end(), name) == used.end();
        };
        auto found = std::find_if(replays.begin(), replays.end(),
                                  [&](const KeptReplay& r) { return r.path.filename() == current && fits(r); });
        if (found == replays.end()) found = std::find_if(replays.begin(), replays.end(), fits);
        const std::string link = found == replays.end() ? std::string() : found->path.filename().string();
        if (!link.empty()) used.push_back(link);
        if (link != current) store.SetString(linkKey, link);
    }
}

void Prune(World& world, const std::vector<KeptReplay>& replays) {
    const Store& store = world.store();
    auto best = std::max_element(replays.begin(), replays.end(),
                                 [](const KeptReplay& a, const KeptReplay& b) { return a.score < b.score; });
    for (size_t i = kKeptRuns; i < replays.size(); ++i) {
        const KeptReplay& r = replays[i];
        if (&r == &*best) continue;
        bool linked = false;
        for (int rank = 1; rank <= key::kTopScoreRanks; ++rank)
            linked = linked || store.GetString(key::HighScoreReplay(rank)) == r.path.filename().string();
        if (linked) continue;
        std::error_code ignored;
        std::filesystem::remove(r.path, ignored);
    }
}

}  // namespace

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
    };
}

void RestoreDailyStart(World& world, const nlohmann::json& header) {
    // Older recordings have no offset; they had no daily button either.
    const auto offset = header.find("clock_utc_offset");
    world.clock().SetUtcOffsetSeconds(offset != header.end() && offset->is_number_integer() ? offset->get<int64_t>()
                                                                                             : 0);
    const auto daily = header.find("daily");
    if (daily != header.end() && daily->is_string()) DailyRun::Enter(world, daily->get<std::string>());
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

nlohmann::json ReplayResults(World& world, const RunFigures& figures) {
    // The report reads the top-score table, whose keeper is made on first use: made first here,
    // the hash covers the same objects as the report's.
    HighScoreManager::_instance(world);
    const PlayScore* score = PlayScore::instance.get();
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

std::filesystem::path SaveSessionReplay(World& world, const RunFigures& figures, const InputRecorder& recorder,
                                        nlohmann::json header, const std::filesystem::path& saveDir,
                                        std::string& error) {
    header["results"] = ReplayResults(world, figures);
    const std::filesystem::path folder = saveDir / kReplayFolder;
    std::error_code status;
    std::filesystem::create_directories(folder, status);
    if (status) {
        error = "cannot make " + folder.string() + ": " + status.message();
        return {};
    }
    const std::filesystem::path path = folder / NewReplayName();
    if (!WriteFileAtomically(path, EncodeReplay(ReplayFromRecorder(recorder, std::move(header))), error)) return {};
    const std::vector<KeptReplay> replays = ListReplays(folder);
    LinkTopScores(world, replays);
    Prune(world, replays);
    return path;
}

}  // namespace qv
