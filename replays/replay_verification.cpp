/*
 * Turns replay files into verdicts on top-score entries. ExamineReplay collects the facts about
 * one file and returns early with what it has when a step fails. TopScoreCheck lists the folder
 * once, when built; Next then walks the entries from the top and gets each file's facts through
 * Examine, which looks in examined_ first, then takes a result started by ExamineAhead, and
 * otherwise simulates on the calling thread. The facts gather in findings_, from which
 * JudgeTopScores gives the verdict.
 */
#include "replays/replay_verification.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/replay_file.h"
#include "replays/replay_playback.h"
#include "replays/replay_recording.h"

namespace qv {

ExaminedReplay ExamineReplay(const std::filesystem::path& path, const std::atomic<bool>* stop) {
    ExaminedReplay examined;
    ReplayFindings& found = examined.findings;
    // The error_code overload does not throw: a path that is gone just leaves plainFile false.
    std::error_code status;
    // A link in the folder could name any file, or a file another entry names.
    found.plainFile = std::filesystem::symlink_status(path, status).type() == std::filesystem::file_type::regular;
    if (!found.plainFile) return examined;
    std::string bytes;
    ReplayData replay;
    if (!ReadReplayBytes(path, bytes, found.unreadable)) return examined;
    // Hashed before decoding, so a file that cannot be decoded still has a hash to compare with
    // its link.
    found.contentHash = ContentHash(bytes);
    if (!DecodeReplay(bytes, replay, found.unreadable) || !CheckReplayHeader(replay, found.unreadable))
        return examined;
    // Releases the file's bytes before the long simulation; clear() would usually keep the buffer.
    bytes = std::string();
    const auto saveId = replay.header.find("save_id");
    if (saveId != replay.header.end() && saveId->is_string()) found.saveId = saveId->get<std::string>();
    // A replay without results (or with a damaged record of them) simply does not match them.
    nlohmann::json recorded = replay.header.contains("results") ? replay.header["results"] : nlohmann::json();
    if (!recorded.is_object()) recorded = nlohmann::json::object();
    if (recorded.contains("score") && recorded["score"].is_number())
        examined.recordedScore = recorded["score"].get<double>();
    ReplayRun how;
    how.stop = stop;
    const ReplayOutcome outcome = SimulateReplay(replay, how);
    examined.stopped = outcome.stopped;
    // A partial run would look like a mismatch, so it is never compared with the recording.
    if (outcome.stopped) return examined;
    found.matchesRecording = ResultsMatch(recorded, outcome.results);
    found.endsInGameOver = outcome.endsInGameOver;
    found.resimulatedShownScore = outcome.results["shown_score"].get<int>();
    examined.resimulatedScore = outcome.results["score"].get<double>();
    examined.wallMs = outcome.wallMs;
    examined.minutes = outcome.results["game_seconds"].get<double>() / 60;
    return examined;
}

std::vector<std::string> ReplayFileNames(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code status;
    // A folder that cannot be opened gives an empty list. Only the extension is checked here;
    // ExamineReplay turns away links and directories.
    for (const auto& entry : std::filesystem::directory_iterator(folder, status))
        if (entry.path().extension() == kReplayExtension) files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

// files_ is listed from the member folder_, since the parameter is already moved from; folder_
// must stay declared before files_.
TopScoreCheck::TopScoreCheck(std::filesystem::path folder, std::vector<TopScoreEntry> entries, std::string saveId)
    : folder_(std::move(folder)), entries_(std::move(entries)), saveId_(std::move(saveId)),
      files_(ReplayFileNames(folder_)) {}

void TopScoreCheck::ExamineAhead(const std::vector<std::string>& files, int threads) {
    // Only one batch can be started: the indexes in ahead_ refer to the jobs of a single
    // examining_.
    if (threads <= 1 || examining_) return;
    std::vector<SideBySide<ExaminedReplay>::Job> jobs;
    for (const std::string& file : files) {
        if (ahead_.contains(file) || examined_.contains(file)) continue;
        ahead_[file] = jobs.size();
        jobs.push_back([path = folder_ / file](const std::atomic<bool>& stop) { return ExamineReplay(path, &stop); });
    }
    examining_ = std::make_unique<SideBySide<ExaminedReplay>>(std::move(jobs), threads);
}

// With entries linking b, a, b and a folder of a, b, c, the order is b, a, and with everyFile b,
// a, c. Linked names not in the folder are left out.
std::vector<std::string> TopScoreCheck::FilesInCheckOrder(bool everyFile) const {
    std::vector<std::string> order;
    auto add = [&](const std::string& file) {
        const bool inFolder = std::find(files_.begin(), files_.end(), file) != files_.end();
        if (inFolder && std::find(order.begin(), order.end(), file) == order.end()) order.push_back(file);
    };
    for (const TopScoreEntry& entry : entries_) add(entry.file);
    if (everyFile)
        for (const std::string& file : files_) add(file);
    return order;
}

std::optional<ExaminedReplay> TopScoreCheck::Examine(const std::string& file, const std::atomic<bool>* stop) {
    if (const auto done = examined_.find(file); done != examined_.end()) return done->second;
    std::optional<ExaminedReplay> examined;
    if (const auto ahead = ahead_.find(file); ahead != ahead_.end()) {
        examined = examining_->Take(ahead->second, stop);
        if (examined) ahead_.erase(ahead);  // a result is taken once
    } else {
        examined = ExamineReplay(folder_ / file, stop);
    }
    // A stopped run is not stored, so findings_ and examined_ hold finished examinations only.
    if (!examined || examined->stopped) return std::nullopt;
    findings_[file] = examined->findings;
    examined_[file] = *examined;
    return examined;
}

std::optional<EntryAnswer> TopScoreCheck::Next(const std::atomic<bool>* stop) {
    if (done()) return std::nullopt;
    const TopScoreEntry& entry = entries_[next_];
    // A link names a file in the folder, never a path elsewhere.
    const bool inFolder = std::find(files_.begin(), files_.end(), entry.file) != files_.end();
    if (!entry.file.empty() && inFolder && !Examine(entry.file, stop)) return std::nullopt;
    // Judged with the entries above it: one file verifies one entry only, the highest.
    const std::vector<TopScoreEntry> upToHere(entries_.begin(), entries_.begin() + static_cast<long>(next_) + 1);
    // The verdicts are worked out again from the first entry, whose findings earlier steps stored,
    // and back() is this entry's. A file not in the folder has no findings and is judged missing.
    EntryAnswer answer{entry, JudgeTopScores(upToHere, saveId_, findings_).back(), std::nullopt};
    const auto examined = examined_.find(entry.file);
    if (examined != examined_.end()) answer.examined = examined->second;
    ++next_;
    return answer;
}

}  // namespace qv
