#include "app/replay_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/headless.h"
#include "app/options.h"
#include "common/saved_keys.h"
#include "daily/daily_ghost.h"
#include "daily/ghost_path.h"
#include "platform/log.h"
#include "platform/replay_file.h"
#include "platform/store.h"
#include "replays/replay_playback.h"
#include "replays/replay_recording.h"
#include "replays/replay_verification.h"
#include "replays/score_trust.h"
#include "session/save_identity.h"
#include "session/side_by_side.h"
#include "session/session.h"

namespace qv {

namespace {

bool ReadChecked(const std::filesystem::path& file, ReplayData& replay) {
    std::string error;
    if (ReadReplayFile(file, replay, error) && CheckReplayHeader(replay, error)) return true;
    std::cerr << "quorvane: bad replay: " << error << "\n";
    return false;
}

// One line of the verification table: a top-score entry (rank > 0) or another kept replay.
struct Verification {
    std::string file;
    int rank = 0;
    int score = 0;  // the entry's
    bool verified = false;
    std::string reason;  // why not
    const ExaminedReplay* examined = nullptr;  // nullptr when there was no file to re-simulate
};

std::string Figure(double value, const char* format) {
    if (!std::isfinite(value)) return "-";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void PrintTableLine(const Verification& v) {
    const ExaminedReplay* e = v.examined;
    const bool ran = e && e->findings.unreadable.empty() && e->findings.plainFile;
    std::printf("%-48s %5s %8s %12s %12s %9s %9s %8s%s%s\n", v.file.empty() ? "-" : v.file.c_str(),
                v.rank > 0 ? std::to_string(v.rank).c_str() : "-", v.rank > 0 ? std::to_string(v.score).c_str() : "-",
                e ? Figure(e->recordedScore, "%.2f").c_str() : "-",
                ran ? Figure(e->resimulatedScore, "%.2f").c_str() : "-", v.verified ? "yes" : "no",
                ran ? Figure(e->wallMs, "%.1f").c_str() : "-", ran ? Figure(e->minutes, "%.2f").c_str() : "-",
                v.reason.empty() ? "" : "  ", v.reason.c_str());
}

void PrintJsonLine(const Verification& v) {
    nlohmann::json line = {{"file", v.file}, {"verified", v.verified}};
    line["rank"] = v.rank > 0 ? nlohmann::json(v.rank) : nlohmann::json();
    if (v.rank > 0) line["score"] = v.score;
    if (!v.reason.empty()) line["reason"] = v.reason;
    if (const ExaminedReplay* e = v.examined) {
        line["hash"] = e->findings.contentHash;
        line["recorded_score"] = std::isfinite(e->recordedScore) ? nlohmann::json(e->recordedScore) : nlohmann::json();
        if (std::isfinite(e->resimulatedScore)) {
            line["resimulated_score"] = e->resimulatedScore;
            line["ms"] = e->wallMs;
            line["minutes"] = e->minutes;
        }
    }
    // One line per replay, flushed at once: a reader sees each answer as it comes.
    std::printf("%s\n", line.dump().c_str());
    std::fflush(stdout);
}

}  // namespace

int RunReplayCommand(const std::filesystem::path& file) {
    ReplayData replay;
    if (!ReadChecked(file, replay)) return 2;
    ReplayRun how;
    // The replay asked for on the command line shows its warnings as a run would.
    how.echo = LogEcho::WarningsAndErrors;
    how.atEnd = [&](Session& session, const ReplayOutcome& outcome) {
        Options options;
        options.headless = true;
        options.seed = session.setup().seed;
        options.fps = replay.fixedFrameSeconds > 0 ? 1.0 / replay.fixedFrameSeconds : 60;
        PrintHeadlessReport(session.world(), options, outcome.frames, outcome.wallMs, session.figures());
    };
    SimulateReplay(replay, how);
    return 0;
}

int GhostPathCommand(const std::filesystem::path& file) {
    ReplayData replay;
    if (!ReadChecked(file, replay)) return 2;
    std::vector<GhostPlacement> path;
    std::string error;
    if (!SimulateGhostPath(replay, path, error)) {
        std::cerr << "quorvane: bad replay: " << error << "\n";
        return 2;
    }
    std::cout << GhostPathText(path) << std::flush;
    return 0;
}

int VerifyScoresCommand(const std::filesystem::path& saveDir, bool json) {
    const std::filesystem::path folder = saveDir / kReplayFolder;
    // The entries and their links, read without writing to the save (a running game may hold it).
    Log log;
    const Store store = Store::ReadSnapshot(saveDir / Store::kFileName, log);
    TopScoreCheck check(folder, ReadTopScoreEntries(store), SaveIdOf(store));
    // Every kept replay is re-simulated, side by side on the machine's cores, the linked ones first.
    check.ExamineAhead(check.FilesInCheckOrder(true), SideBySideThreads());
    if (!json)
        std::printf("%-48s %5s %8s %12s %12s %9s %9s %8s\n", "file", "rank", "entry", "recorded", "resimulated",
                    "verified", "ms", "minutes");

    bool allVerified = true;
    auto print = [&](const Verification& v) {
        allVerified = allVerified && v.verified;
        if (json) PrintJsonLine(v);
        else PrintTableLine(v);
    };
    // The entries first, by rank, each judged once its file is in.
    bool anyEntry = false;
    while (const std::optional<EntryAnswer> answer = check.Next()) {
        anyEntry = true;
        const TopScoreEntry& entry = answer->entry;
        print({entry.file, entry.rank, entry.score, answer->verdict.verified, answer->verdict.reason,
               answer->examined ? &*answer->examined : nullptr});
    }
    // The other kept replays: each verifies when it re-simulates as it recorded.
    for (const std::string& file : check.files()) {
        if (check.examined().contains(file)) continue;
        const ExaminedReplay e = *check.Examine(file);
        std::string reason;
        if (!e.findings.plainFile) reason = "not a plain file";
        else if (!e.findings.unreadable.empty()) reason = "cannot be re-simulated: " + e.findings.unreadable;
        else if (!e.findings.matchesRecording) reason = "does not re-simulate as recorded";
        print({file, 0, 0, reason.empty(), reason, &e});
    }
    if (check.files().empty() && !anyEntry && !json) std::printf("no replays in %s\n", folder.string().c_str());
    return allVerified ? 0 : 1;
}

}  // namespace qv
