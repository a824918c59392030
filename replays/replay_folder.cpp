/*
 * Names replay files, lists and prunes the folder that holds them, and keeps the store's top-score
 * links in step with the files on disk. ListReplays turns the folder into newest-first records of
 * path, claimed score and content hash, and both PruneReplays and RepairTopScoreLinks work from
 * such a list, read afresh at each call. The order rests on the zero-padded UTC times that
 * NewReplayName puts in the names. PruneReplays knows of links only through the names its caller
 * passes, and a file it has deleted can no longer be handed to an entry by RepairTopScoreLinks.
 */
#include "replays/replay_folder.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <ctime>
#include <unistd.h>

#include "common/saved_keys.h"
#include "platform/replay_file.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "replays/replay_recording.h"
#include "replays/score_trust.h"

namespace qv {

std::string NewReplayName(int run) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same now as the seconds, so both parts of the name describe one instant.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Time fields run from year down to millisecond, each zero-padded, so comparing names as text
    // compares their times. The pid is not padded and only orders names made in the same
    // millisecond.
    char name[96];
    std::snprintf(name, sizeof name, "run-%04d%02d%02d-%02d%02d%02d-%03d-%d-r%d", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis),
                  static_cast<int>(::getpid()), run);
    return name + std::string(kReplayExtension);
}

std::string DownloadName(const KeptReplay& replay) {
    const std::string file = replay.path.filename().string();
    std::string name = "quorvane";
    // "run-YYYYMMDD-...", as NewReplayName makes them.
    const std::string_view prefix = "run-";
    // The size test must come first: it makes begin() + 12 a valid end for the digit scan. For
    // "run-20261223-..." characters 4 to 11 are "20261223", cut below into 2026, 12 and 23.
    const bool dated = file.size() > prefix.size() + 8 && file.starts_with(prefix) &&
                       std::all_of(file.begin() + 4, file.begin() + 12, [](char c) { return c >= '0' && c <= '9'; });
    if (dated) name += "-" + file.substr(4, 4) + "-" + file.substr(8, 2) + "-" + file.substr(10, 2);
    if (replay.shownScore != INT32_MIN) name += "-" + std::to_string(replay.shownScore);
    return name + std::string(kReplayExtension);
}

std::vector<KeptReplay> ListReplays(const std::filesystem::path& folder) {
    std::vector<KeptReplay> kept;
    std::error_code status;
    // With the error code passed in, a folder that is missing or cannot be opened gives an empty
    // list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, status)) {
        if (!entry.is_regular_file(status) || entry.path().extension() != kReplayExtension) continue;
        // The day's best daily run is kept by its own rule (daily/daily_best.h), not among the runs.
        if (entry.path().filename().string().starts_with("daily-")) continue;
        ReplayData replay;
        std::string bytes, error;
        KeptReplay item{entry.path(), INT32_MIN, {}};
        // An unreadable file is kept in the list (and so pruned like any other) with no score.
        if (ReadReplayBytes(entry.path(), bytes, error)) item.contentHash = ContentHash(bytes);
        // The hash above needs only the bytes, so a file that reads but does not decode still has
        // one. The score stays INT32_MIN unless the header holds an integer shown_score.
        if (!bytes.empty() && DecodeReplay(bytes, replay, error)) {
            const auto results = replay.header.find("results");
            if (results != replay.header.end() && results->is_object() && results->contains("shown_score") &&
                (*results)["shown_score"].is_number_integer())
                item.shownScore = (*results)["shown_score"].get<int>();
        }
        kept.push_back(std::move(item));
    }
    // Newest first: the names sort by time.
    std::sort(kept.begin(), kept.end(), [](const KeptReplay& a, const KeptReplay& b) { return a.path > b.path; });
    return kept;
}

std::vector<std::string> TopScoreLinks(const Store& store) {
    std::vector<std::string> links;
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) links.push_back(store.GetString(key::HighScoreReplay(rank)));
    return links;
}

void PruneReplays(const std::filesystem::path& folder, const std::vector<std::string>& linked) {
    const std::vector<KeptReplay> replays = ListReplays(folder);
    // Among equal scores max_element returns the first, which in this list is the newest. On an
    // empty list best is the end iterator, but then the loop below never runs and never
    // dereferences it.
    auto best = std::max_element(replays.begin(), replays.end(), [](const KeptReplay& a, const KeptReplay& b) {
        return a.shownScore < b.shownScore;
    });
    // Indexes 0 to kKeptRuns - 1 are the newest runs and are never looked at; with 10 kept, the
    // eleventh newest is the first that can go.
    for (size_t i = kKeptRuns; i < replays.size(); ++i) {
        const KeptReplay& r = replays[i];
        if (&r == &*best) continue;
        if (std::find(linked.begin(), linked.end(), r.path.filename().string()) != linked.end()) continue;
        std::error_code ignored;
        // A file that cannot be removed is passed over and the rest are still pruned; a later call
        // finds it in the list again.
        std::filesystem::remove(r.path, ignored);
    }
}

void RepairTopScoreLinks(World& world, const std::filesystem::path& folder) {
    const std::vector<KeptReplay> replays = ListReplays(folder);
    Store& store = world.store();
    const std::vector<Scores> table = HighScoreManager::_instance(world).GetHighScore();
    auto named = [&](const std::string& name) {
        return std::find_if(replays.begin(), replays.end(),
                            [&](const KeptReplay& r) { return !name.empty() && r.path.filename() == name; });
    };
    // Touches the store only when something changes. An empty value means no key at all, so a
    // cleared link reads back as an empty string and named() finds nothing for it.
    auto set = [&](const std::string& linkKey, const std::string& value) {
        if (value.empty() && store.HasKey(linkKey)) store.DeleteKey(linkKey);
        else if (!value.empty() && store.GetString(linkKey) != value) store.SetString(linkKey, value);
    };
    // The files that entries keep stay theirs; only the rest can be handed to an entry without one.
    std::vector<std::string> used;
    // This pass must finish before any link is handed out. If ranks 1 and 2 both score 500 and
    // only rank 2 has a file, rank 1 would otherwise come first and take rank 2's file.
    for (int rank = 1; rank <= static_cast<int>(table.size()) && rank <= key::kTopScoreRanks; ++rank)
        if (named(store.GetString(key::HighScoreReplay(rank))) != replays.end())
            used.push_back(store.GetString(key::HighScoreReplay(rank)));
    for (int rank = 1; rank <= key::kTopScoreRanks; ++rank) {
        const std::string linkKey = key::HighScoreReplay(rank), hashKey = key::HighScoreReplayHash(rank);
        // The loop covers every rank rather than the table's length, so keys beyond the end of a
        // shorter table are cleared too.
        if (rank > static_cast<int>(table.size())) {
            set(linkKey, "");
            set(hashKey, "");
            continue;
        }
        auto found = named(store.GetString(linkKey));
        if (found != replays.end()) {
            // Only a missing hash is filled in; one already stored stays, even if it differs from
            // the file's present content.
            if (store.GetString(hashKey).empty()) set(hashKey, found->contentHash);
            continue;
        }
        const int score = table[static_cast<size_t>(rank - 1)].score;
        // The list is newest first, so of several unused files claiming this score the newest is
        // picked.
        found = std::find_if(replays.begin(), replays.end(), [&](const KeptReplay& r) {
            return r.shownScore == score &&
                   std::find(used.begin(), used.end(), r.path.filename().string()) == used.end();
        });
        if (found == replays.end()) {
            set(linkKey, "");
            set(hashKey, "");
            continue;
        }
        // Marked as used at once, so a lower rank with the same score gets another file or none.
        used.push_back(found->path.filename().string());
        set(linkKey, found->path.filename().string());
        set(hashKey, found->contentHash);
    }
}

}  // namespace qv
