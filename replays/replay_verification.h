#pragma once
// What makes a top score verified: the replay its entry links to re-simulates to what the replay
// recorded. Which files are checked and what counts as verified are decided here only; how and
// where the re-simulation runs (the command line, the top-score panel's worker) is the caller's.

#include <atomic>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace qv {

class Store;

// One replay's verification, for the table, a JSON line or the top-score panel.
struct Verification {
    std::string file;
    int rank = 0;  // the top-score rank that links to it, 0 for none
    bool verified = false;
    bool stopped = false;  // the check was stopped before its end: no answer
    double recordedScore = std::nan("");
    double resimulatedScore = std::nan("");
    double wallMs = 0;
    double minutes = 0;
    std::string error;  // why it could not be re-simulated
};

// A replay a top-score entry links to.
struct LinkedReplay {
    std::string file;  // its name in the save folder's replays folder
    int rank = 0;
};

// The replays the top-score entries link to, by rank (entries with a score and a link only).
std::vector<LinkedReplay> LinkedReplays(const Store& store);
// Re-simulates the replay at path (on the caller's thread, its log its own) and says whether it
// verifies. rank: the top-score rank linking to it, 0 for none. stop, when given, ends the
// re-simulation early (stopped is then set and verified false).
Verification VerifyReplay(const std::filesystem::path& path, int rank, const std::atomic<bool>* stop = nullptr);

}  // namespace qv
