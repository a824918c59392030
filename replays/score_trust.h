#pragma once
// What "verified" means for a top-score entry. An entry links to the replay of the run that
// made it by file name and by a hash of the file's bytes; it is verified when that very file
// is a plain file of this save (its header carries the save's id), re-simulates as recorded,
// ends in a game over, and comes to the entry's own score as the game shows it. Anything
// else is "not verified", with the first reason found.
//
// These are pure functions of what was found: reading, hashing and re-simulating the file
// happen elsewhere (replay_verification.h), wherever and however they run. The save's id is
// session/save_identity.h's.

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class Store;

// One entry of the top-score table and its link, as the save holds them.
struct TopScoreEntry {
    int rank = 0;   // 1 first
    int score = 0;  // as shown and stored
    std::string file;         // "HighScore<n>replay": a file name in the replays folder, "" for none
    std::string contentHash;  // "HighScore<n>replayHash": ContentHash of that file's bytes
};

// What re-simulating one replay file found.
struct ReplayFindings {
    bool plainFile = false;    // there, and not a symbolic link
    std::string contentHash;   // of the bytes read
    std::string unreadable;    // why it could not be read or re-simulated; empty when it was
    std::string saveId;        // the header's "save_id"
    bool matchesRecording = false;  // re-simulated score, distance, state and path as recorded
    bool endsInGameOver = false;    // the re-simulated session's last frame shows a game over
    int resimulatedShownScore = 0;  // the re-simulated run's score, rounded as shown
};

struct ScoreVerdict {
    bool verified = false;
    std::string reason;  // why not; empty when verified
};

// A hash of a file's bytes (16 hex digits) that names it by content. It tells files apart; it
// is no signature, and needs none: whoever can write the save can write any link, and what
// makes a score trusted is that its replay re-simulates to it.
std::string ContentHash(std::string_view bytes);

// The table as the save holds it: ranks 1.. up to the first missing score, with their links.
std::vector<TopScoreEntry> ReadTopScoreEntries(const Store& store);

// The verdict on one entry. found: the findings for the entry's file, nullptr when nothing
// was found under that name. verifiedAbove: a higher rank already verified by this file.
ScoreVerdict JudgeTopScore(const TopScoreEntry& entry, const std::string& saveId, const ReplayFindings* found,
                           bool verifiedAbove);
// The verdicts on every entry, by rank; findings by file name.
std::vector<ScoreVerdict> JudgeTopScores(const std::vector<TopScoreEntry>& entries, const std::string& saveId,
                                         const std::map<std::string, ReplayFindings>& findings);

}  // namespace qv
