/*
 * Decides whether top-score entries are backed by their replays. ReadTopScoreEntries loads the
 * entries, and JudgeTopScores looks up each one's findings by file name and passes them to
 * JudgeTopScore, which answers with the first check that fails. The files themselves are not
 * opened here: the findings must be gathered beforehand.
 */
#include "replays/score_trust.h"

#include <cstdint>

#include "common/saved_keys.h"
#include "platform/hex_text.h"
#include "platform/store.h"

namespace qv {

namespace {

ScoreVerdict NotVerified(std::string reason) { return {false, std::move(reason)}; }

}  // namespace

std::string ContentHash(std::string_view bytes) {
    // FNV-1a, 64 bits.
    uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes) {
        // Without the cast, a byte above 127 would be sign-extended where char is signed, and the
        // hash would differ between platforms.
        hash ^= static_cast<uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return HexText(hash);
}

std::vector<TopScoreEntry> ReadTopScoreEntries(const Store& store) {
    std::vector<TopScoreEntry> entries;
    // Stops at the first rank without a score: with scores at 1, 2 and 4, only two entries are
    // read.
    for (int rank = 1; rank <= key::kTopScoreRanks && store.HasKey(key::HighScoreScore(rank)); ++rank)
        entries.push_back({rank, store.GetInt(key::HighScoreScore(rank)), store.GetString(key::HighScoreReplay(rank)),
                           store.GetString(key::HighScoreReplayHash(rank))});
    return entries;
}

ScoreVerdict JudgeTopScore(const TopScoreEntry& entry, const std::string& saveId, const ReplayFindings* found,
                           bool verifiedAbove) {
    if (entry.file.empty()) return NotVerified("no replay linked");
    if (!found) return NotVerified("its replay " + entry.file + " is missing");
    if (!found->plainFile) return NotVerified("its replay " + entry.file + " is not a plain file");
    if (entry.contentHash.empty()) return NotVerified("its link names no content hash");
    // Compared before the replay's other findings, so those count only for the very bytes the
    // entry links to.
    if (found->contentHash != entry.contentHash)
        return NotVerified("its replay's content (hash " + found->contentHash + ") is not the linked one (hash " +
                           entry.contentHash + ")");
    if (!found->unreadable.empty()) return NotVerified("its replay cannot be re-simulated: " + found->unreadable);
    // An empty saveId verifies nothing; otherwise a save without an identity would match a replay
    // without one.
    if (saveId.empty() || found->saveId != saveId) return NotVerified("its replay is a run of another save");
    if (verifiedAbove) return NotVerified("its replay already verifies a higher entry");
    if (!found->matchesRecording) return NotVerified("its replay does not re-simulate as recorded");
    if (!found->endsInGameOver) return NotVerified("its replay's run does not end in a game over");
    if (found->resimulatedShownScore != entry.score)
        return NotVerified("its replay re-simulates to " + std::to_string(found->resimulatedShownScore) +
                           ", not " + std::to_string(entry.score));
    return {true, {}};
}

// Entries must come highest first. The verdicts keep their order, one for each entry, which
// TopScoreCheck::Next relies on.
std::vector<ScoreVerdict> JudgeTopScores(const std::vector<TopScoreEntry>& entries, const std::string& saveId,
                                         const std::map<std::string, ReplayFindings>& findings) {
    std::vector<ScoreVerdict> verdicts;
    std::vector<std::string> verifiedFiles;
    for (const TopScoreEntry& entry : entries) {
        const auto found = findings.find(entry.file);
        bool above = false;
        for (const std::string& file : verifiedFiles) above = above || file == entry.file;
        verdicts.push_back(JudgeTopScore(entry, saveId, found == findings.end() ? nullptr : &found->second, above));
        // Only a verified entry uses up its file: if rank 1 links a file with the wrong score,
        // rank 3 can still be verified by it.
        if (verdicts.back().verified) verifiedFiles.push_back(entry.file);
    }
    return verdicts;
}

}  // namespace qv
