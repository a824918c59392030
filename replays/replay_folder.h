#pragma once
// The save folder's "replays" folder: the names of new files, what is kept and the links
// the top-score entries hold. It keeps the last kKeptRuns runs, the best one (highest shown
// score) and every one a top-score entry links to ("HighScore<n>replay", the file name).

#include <filesystem>
#include <string>
#include <vector>

namespace qv {

class World;
class Store;

struct KeptReplay {
    std::filesystem::path path;
    int shownScore = 0;  // as its header claims; INT32_MIN for a file that cannot be read
    std::string contentHash;  // ContentHash of its bytes
};

// "run-20261223-204501-123-4567-r2.qvreplay" for the session's second run: sorts by when it
// was made; the pid keeps two games apart, the run number two runs of one game.
std::string NewReplayName(int run);
// The folder's replays, newest first.
std::vector<KeptReplay> ListReplays(const std::filesystem::path& folder);
// The name a kept replay goes by outside the save folder (a download from the browser):
// "quorvane-2026-12-23-1234.qvreplay" for a run made on that UTC day whose header claims 1234;
// the day or the score is left out when the file's name gives no day or its header no score.
std::string DownloadName(const KeptReplay& replay);
// The file names the top-score entries link to, by rank (1 first; empty for no link).
std::vector<std::string> TopScoreLinks(const Store& store);
// Deletes what is neither among the newest kKeptRuns, nor the best, nor in linked.
void PruneReplays(const std::filesystem::path& folder, const std::vector<std::string>& linked);
// Repairs links the game could not finish or that point nowhere: an entry whose linked file
// is there keeps it (its content hash filled in if missing: a game stopped before the file was
// written); one whose link is missing or names no file gets a kept replay whose header claims
// its score. Headers are not trusted for more than that pick: verifying re-simulates them.
void RepairTopScoreLinks(World& world, const std::filesystem::path& folder);

}  // namespace qv
