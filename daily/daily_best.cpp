/*
 * Keeps one replay file per day as that day's best and replaces it only when a run scores higher.
 * The score is stored in the replay's own header, so each comparison reads the kept file again. A
 * new best is written first, and the files of other days are removed only once that write has
 * succeeded.
 */
#include "daily/daily_best.h"

#include "platform/replay_file.h"
#include "replays/replay_recording.h"
#include "session/run_figures.h"

namespace qv {

namespace {
constexpr std::string_view kDailyPrefix = "daily-";
}  // namespace

std::filesystem::path DailyBestFile(const std::filesystem::path& saveDir, const std::string& date) {
    return saveDir / kReplayFolder / (std::string(kDailyPrefix) + date + std::string(kReplayExtension));
}

int KeptDailyBestScore(const std::filesystem::path& saveDir, const std::string& date) {
    ReplayData replay;
    std::string error;
    // The -1 lies below a score of 0, so a day's first run is kept even when it scores 0: 0 <= -1
    // is false.
    if (!ReadReplayFile(DailyBestFile(saveDir, date), replay, error)) return -1;
    const nlohmann::json& h = replay.header;
    // Each check guards the next: indexing a const json object by a key it lacks is undefined, and
    // reading a non-number as int throws.
    if (!h.contains("results") || !h["results"].is_object() || !h["results"].contains("shown_score") ||
        !h["results"]["shown_score"].is_number_integer())
        return -1;
    return h["results"]["shown_score"].get<int>();
}

bool KeepDailyBestIfBeaten(World& world, const RunFigures& figures, const InputRecorder& recorder,
                           nlohmann::json header, const std::filesystem::path& saveDir, const std::string& date,
                           int64_t startFrame, std::string& error) {
    error.clear();
    header["results"] = ReplayResults(world, figures);
    const int score = header["results"]["shown_score"].get<int>();
    // A tie keeps the first: the ghost the player already knows.
    if (score <= KeptDailyBestScore(saveDir, date)) return false;
    header["daily_best"] = {{"date", date}, {"start_frame", startFrame}};
    const std::filesystem::path folder = saveDir / kReplayFolder;
    if (!MakePrivateFolder(folder, error)) return false;
    std::error_code status;
    const std::filesystem::path path = DailyBestFile(saveDir, date);
    if (!WriteFileAtomically(path, EncodeRecordedReplay(recorder, std::move(header)), error)) return false;
    // Other days' bests race no one any more.
    for (const auto& entry : std::filesystem::directory_iterator(folder, status)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(kDailyPrefix) && entry.path().extension() == kReplayExtension && entry.path() != path) {
            std::error_code ignored;
            // A file that cannot be removed is skipped, as the new best is already stored.
            std::filesystem::remove(entry.path(), ignored);
        }
    }
    return true;
}

}  // namespace qv
