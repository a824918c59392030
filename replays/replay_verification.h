#pragma once
// Checking the top scores: each entry's linked file is read, hashed and re-simulated, and the
// findings judged by score_trust.h's rules. Which files are re-simulated and what the findings
// come to are decided here only; how and where the re-simulation runs (the command line, the
// top-score panel's worker) is the caller's.

#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "replays/score_trust.h"
#include "session/side_by_side.h"

namespace qv {

// One replay file read, hashed and re-simulated, with the figures the verification table shows.
struct ExaminedReplay {
    ReplayFindings findings;
    bool stopped = false;  // the re-simulation was stopped before its end: no findings
    double recordedScore = std::nan("");
    double resimulatedScore = std::nan("");
    double wallMs = 0;
    double minutes = 0;
};

// Reads, hashes and re-simulates the replay at path (never through a symbolic link), on the
// caller's thread in a session of its own with its own log. stop, when given, ends the
// re-simulation early (stopped is then set).
ExaminedReplay ExamineReplay(const std::filesystem::path& path, const std::atomic<bool>* stop = nullptr);

// The names of the replay files in folder, sorted.
std::vector<std::string> ReplayFileNames(const std::filesystem::path& folder);

// The answer for one top-score entry.
struct EntryAnswer {
    TopScoreEntry entry;
    ScoreVerdict verdict;
    std::optional<ExaminedReplay> examined;  // none when no file of that name was in the folder
};

// The check of a save's top-score entries, by rank, one entry a step: each linked file is
// re-simulated once, and each entry judged as soon as its file is in (JudgeTopScores). The
// re-simulations are independent: ExamineAhead runs them side by side, while the answers still
// come one entry a step, by rank, the same as one at a time.
class TopScoreCheck {
public:
    // folder: the save's replays folder; entries and saveId as the save holds them.
    TopScoreCheck(std::filesystem::path folder, std::vector<TopScoreEntry> entries, std::string saveId);

    // Starts re-simulating files (names in the folder, in this order) on threads side by side,
    // for Next and Examine to take when they need them. Call it before either; with threads <= 1
    // nothing starts ahead: each file is re-simulated when it is needed.
    void ExamineAhead(const std::vector<std::string>& files, int threads);
    // The files the entries link to, each once, by rank; then, with everyFile, the folder's others.
    std::vector<std::string> FilesInCheckOrder(bool everyFile) const;
    // One file of the folder read, hashed and re-simulated (once: later calls give the same);
    // none when stop turned true meanwhile.
    std::optional<ExaminedReplay> Examine(const std::string& file, const std::atomic<bool>* stop = nullptr);

    bool done() const { return next_ >= entries_.size(); }
    // The next entry's answer; none when stop turned true during its re-simulation (the check is
    // then of no use: start a new one).
    std::optional<EntryAnswer> Next(const std::atomic<bool>* stop = nullptr);
    // Every file re-simulated so far, by name.
    const std::map<std::string, ExaminedReplay>& examined() const { return examined_; }
    // The names of the replay files in the folder when the check began, sorted.
    const std::vector<std::string>& files() const { return files_; }

private:
    std::filesystem::path folder_;
    std::vector<TopScoreEntry> entries_;
    std::string saveId_;
    std::vector<std::string> files_;
    size_t next_ = 0;
    std::map<std::string, ExaminedReplay> examined_;
    std::map<std::string, ReplayFindings> findings_;
    std::map<std::string, size_t> ahead_;  // files started ahead: their job in examining_
    std::unique_ptr<SideBySide<ExaminedReplay>> examining_;
};

}  // namespace qv
