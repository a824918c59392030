#include "app/replay_commands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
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
#include "session/session.h"

namespace qv {

namespace {

bool ReadChecked(const std::filesystem::path& file, ReplayData& replay) {
    std::string error;
    if (ReadReplayFile(file, replay, error) && CheckReplayHeader(replay, error)) return true;
    std::cerr << "quorvane: bad replay: " << error << "\n";
    return false;
}

void PrintTableLine(const Verification& v) {
    const std::string rank = v.rank > 0 ? std::to_string(v.rank) : "-";
    if (!v.error.empty()) {
        std::printf("%-48s %5s %12s %12s %9s %9s %8s  (%s)\n", v.file.c_str(), rank.c_str(), "-", "-", "no", "-",
                    "-", v.error.c_str());
        return;
    }
    std::printf("%-48s %5s %12.2f %12.2f %9s %9.1f %8.2f\n", v.file.c_str(), rank.c_str(), v.recordedScore,
                v.resimulatedScore, v.verified ? "yes" : "no", v.wallMs, v.minutes);
}

void PrintJsonLine(const Verification& v) {
    nlohmann::json line = {{"file", v.file}, {"verified", v.verified}};
    line["rank"] = v.rank > 0 ? nlohmann::json(v.rank) : nlohmann::json();
    if (!v.error.empty()) {
        line["error"] = v.error;
    } else {
        line["recorded_score"] = std::isfinite(v.recordedScore) ? nlohmann::json(v.recordedScore) : nlohmann::json();
        line["resimulated_score"] = v.resimulatedScore;
        line["ms"] = v.wallMs;
        line["minutes"] = v.minutes;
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
        options.seed = session.spec().seed;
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
    std::vector<std::filesystem::path> files;
    std::error_code status;
    for (const auto& entry : std::filesystem::directory_iterator(folder, status))
        if (entry.path().extension() == kReplayExtension) files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    // Which top-score rank links to each file, read without writing to the save (a running
    // game may hold it).
    Log log;
    const Store store = Store::ReadSnapshot(saveDir / Store::kFileName, log);
    const std::vector<LinkedReplay> links = LinkedReplays(store);
    auto rankOf = [&](const std::filesystem::path& file) {
        for (const LinkedReplay& link : links)
            if (link.file == file.filename().string()) return link.rank;
        return 0;
    };
    // The linked ones first, by rank.
    if (json) {
        std::stable_sort(files.begin(), files.end(), [&](const auto& a, const auto& b) {
            const int ra = rankOf(a), rb = rankOf(b);
            return ra != 0 && (rb == 0 || ra < rb);
        });
    } else {
        std::printf("%-48s %5s %12s %12s %9s %9s %8s\n", "file", "rank", "recorded", "resimulated", "verified",
                    "ms", "minutes");
    }
    bool allVerified = true;
    for (const auto& path : files) {
        const Verification v = VerifyReplay(path, rankOf(path));
        allVerified = allVerified && v.verified;
        if (json) PrintJsonLine(v);
        else PrintTableLine(v);
    }
    if (files.empty() && !json) std::printf("no replays in %s\n", folder.string().c_str());
    return allVerified ? 0 : 1;
}

}  // namespace qv
