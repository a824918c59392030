// Verified means re-simulated to the entry's own score: a table of tampered top scores and links
// (a raised score, swapped files, another session's or another save's replay, a symbolic link,
// one rank pointed at another's file, a forged header that the link repair takes) each shows
// "not verified" with its reason, and the entries left alone stay verified. The verdict itself
// is a pure function, checked case by case first.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "replays/score_trust.h"
#include "common/saved_keys.h"
#include "replays/replay_recording.h"
#include "replays/replay_verification.h"
#include "session/save_identity.h"
#include "platform/log.h"
#include "platform/replay_file.h"
#include "platform/store.h"
#include "tests/game/replay_fixture.h"

namespace qv {
namespace {

// ---- the verdict, on findings made up for each case

struct VerdictCase {
    const char* name;
    // The three arguments are passed by reference, so a case changes just the part it breaks and
    // the rest keeps the values the loop gives it. An empty body leaves the verifying baseline as
    // it is.
    std::function<void(TopScoreEntry&, ReplayFindings&, std::string& saveId)> tamper;
    const char* reason;  // "" for verified
};

TEST(ScoreVerdictTest, OnlyTheLinkedFileOfThisSaveReSimulatedToTheShownScoreVerifies) {
    // The last two rows approach the same comparison from both sides. Raising the entry by 1000
    // gives 1373 + 1000 = 2373 against a replay that still yields 1373, while the other row keeps
    // the entry at 1373 and lowers the replay's result to 1372.
    const std::vector<VerdictCase> cases = {
        {"untouched", [](auto&, auto&, auto&) {}, ""},
        {"no link", [](TopScoreEntry& e, auto&, auto&) { e.file.clear(); }, "no replay linked"},
        {"symbolic link", [](auto&, ReplayFindings& f, auto&) { f.plainFile = false; }, "not a plain file"},
        {"link without hash", [](TopScoreEntry& e, auto&, auto&) { e.contentHash.clear(); }, "no content hash"},
        {"other content", [](auto&, ReplayFindings& f, auto&) { f.contentHash = "0000000000000001"; }, "content"},
        {"unreadable", [](auto&, ReplayFindings& f, auto&) { f.unreadable = "truncated"; }, "cannot be re-simulated"},
        {"another save", [](auto&, ReplayFindings& f, auto&) { f.saveId = "feedfeedfeedfeed"; }, "another save"},
        {"save without identity", [](auto&, auto&, std::string& id) { id.clear(); }, "another save"},
        {"not as recorded", [](auto&, ReplayFindings& f, auto&) { f.matchesRecording = false; }, "as recorded"},
        {"no game over", [](auto&, ReplayFindings& f, auto&) { f.endsInGameOver = false; }, "game over"},
        {"score raised", [](TopScoreEntry& e, auto&, auto&) { e.score += 1000; }, "re-simulates to 1373, not 2373"},
        {"one point off", [](auto&, ReplayFindings& f, auto&) { f.resimulatedShownScore = 1372; }, "not 1373"},
    };
    for (const VerdictCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Entry, findings and save identity are built anew for each case and agree with one
        // another in hash, identity and score, so the one thing a case alters is the only possible
        // cause of its reason.
        TopScoreEntry entry{1, 1373, "run-r1.qvreplay", "00000000000000aa"};
        ReplayFindings found{true, "00000000000000aa", "", "5a5a5a5a5a5a5a5a", true, true, 1373};
        std::string saveId = "5a5a5a5a5a5a5a5a";
        c.tamper(entry, found, saveId);
        const ScoreVerdict verdict = JudgeTopScore(entry, saveId, &found, false);
        // An empty reason in the table stands for an expected verdict of verified. This line
        // carries the untouched case alone, because the search below finds an empty string in any
        // text.
        EXPECT_EQ(verdict.verified, std::string(c.reason).empty()) << verdict.reason;
        EXPECT_NE(verdict.reason.find(c.reason), std::string::npos) << verdict.reason;
    }
    // Null findings stand for a linked file that is not there. The reason is compared whole here,
    // not by a part of it, since it has to name the file.
    const TopScoreEntry missing{1, 1373, "run-r1.qvreplay", "00000000000000aa"};
    EXPECT_EQ(JudgeTopScore(missing, "5a5a5a5a5a5a5a5a", nullptr, false).reason, "its replay run-r1.qvreplay is missing");
}

TEST(ScoreVerdictTest, OneFileVerifiesOneEntryOnly) {
    const ReplayFindings found{true, "00000000000000aa", "", "5a5a5a5a5a5a5a5a", true, true, 900};
    // Both entries carry the same score, file and hash, so either would pass by itself. Only the
    // sharing can set them apart, and the entry of the better rank keeps the file.
    const std::vector<TopScoreEntry> entries = {{1, 900, "a.qvreplay", "00000000000000aa"},
                                                {2, 900, "a.qvreplay", "00000000000000aa"}};
    const std::vector<ScoreVerdict> verdicts = JudgeTopScores(entries, "5a5a5a5a5a5a5a5a", {{"a.qvreplay", found}});
    ASSERT_EQ(verdicts.size(), 2u);
    EXPECT_TRUE(verdicts[0].verified);
    EXPECT_FALSE(verdicts[1].verified);
    EXPECT_NE(verdicts[1].reason.find("higher entry"), std::string::npos) << verdicts[1].reason;
}

// ---- the game's own check, on a save of three runs tampered with in each way

// A save of three runs of distinct scores, and a second save with a run of its own, played once.
class ScoreTrustTest : public ReplayTest {
public:
    using ReplayTest::dir_;
    using ReplayTest::Run;
    using ReplayTest::save;

    static void SetUpTestSuite() {
        // mkdtemp writes the chosen name over the X characters, so the pattern has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/quorvane-trust-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        played_ = pattern;
        // The two games differ in the number of runs and in the save folder; seed and options are
        // the same. The foreign replay is therefore told apart by the save it belongs to, not by a
        // different way of playing.
        for (const auto& [folder, runs] : {std::pair{"mine", "3"}, std::pair{"theirs", "1"}}) {
            const test::Finished run =
                test::RunGame({"--headless", "--autoplay", "--runs", runs, "--lose-after", "15", "--revive", "none",
                               "--seed", "3", "--save-dir", played_ + "/" + folder},
                              played_ + "/run");
            ASSERT_EQ(run.exitCode, 0) << run.err;
        }
    }
    static void TearDownTestSuite() { fs::remove_all(played_); }

    void SetUp() override {
        ReplayTest::SetUp();
        // Tests tamper with this copy and leave the played save as it was, so it can serve the
        // whole suite.
        fs::copy(played_ + "/mine", save(), fs::copy_options::recursive);
        Log log;
        const Store store = Store::ReadSnapshot(fs::path(save()) / Store::kFileName, log);
        // These are the entries as played. They are not read again after a tampering, so the cases
        // can still reach the original scores, names and hashes through them.
        entries_ = ReadTopScoreEntries(store);
    }

    // Ranks count from 1 and the vector from 0, so rank 1 is entries_[0]. The path follows the
    // link as it was at SetUp, even after a case has changed the link in the store.
    fs::path Linked(int rank) const { return fs::path(save()) / "replays" / entries_.at(rank - 1).file; }
    static std::string TheirReplay() {
        // Directory order is unspecified, so this relies on the other save holding the one replay
        // of its single run.
        return fs::directory_iterator(played_ + "/theirs/replays")->path().string();
    }
    void Edit(const std::function<void(Store&)>& change) {
        Log log;
        // The store lives only for this call, so it is gone before Verify runs the game on the
        // same save.
        Store store(fs::path(save()) / Store::kFileName, log);
        change(store);
    }
    // The check's answer for each rank: verified, or the reason.
    std::map<int, std::string> Verify() {
        const test::Finished run = Run({"--headless", "--verify-scores", "--json", "--save-dir", save()});
        std::map<int, std::string> answers;
        size_t at = 0;
        // The output is read as one JSON object per line. For "{}\n{}\n" the newlines are at 2 and
        // 5, so the lines start at 0 and 3 and the search from 6 ends the loop. Text after the
        // last newline is not read.
        for (size_t end; (end = run.out.find('\n', at)) != std::string::npos; at = end + 1) {
            const nlohmann::json line = nlohmann::json::parse(run.out.substr(at, end - at));
            // Lines whose rank is not an integer answer for no entry and are skipped. The key
            // itself must be present, because operator[] on a const json object does not add a
            // missing one.
            if (!line["rank"].is_number_integer()) continue;
            answers[line["rank"].get<int>()] =
                line["verified"].get<bool>() ? "verified" : line.value("reason", std::string("no reason"));
        }
        return answers;
    }

    // Shared by the whole suite: set once before the first test, removed after the last, and only
    // copied from in between.
    static inline std::string played_;
    std::vector<TopScoreEntry> entries_;
};

struct TamperCase {
    const char* name;
    std::function<void(ScoreTrustTest&)> tamper;
    int rank;            // the entry it breaks
    std::string reason;  // part of the reason given for it
    // A rank named neither here nor in rank is not checked. The swap uses this: it spoils rank 2
    // as well as rank 1, so it lists only rank 3.
    std::vector<int> stillVerified;
};

// Copies a replay with one header field set, under a new name in the same folder.
fs::path ForgedCopy(const fs::path& file, const std::string& name, const std::function<void(nlohmann::json&)>& edit) {
    // Only the header is edited before the replay is encoded again. What was recorded of the run
    // stays the same, so the copy still re-simulates to the score of the run it was taken from,
    // whatever its header claims.
    ReplayData replay;
    std::string error;
    EXPECT_TRUE(ReadReplayFile(file, replay, error)) << error;
    edit(replay.header);
    const fs::path copy = file.parent_path() / name;
    EXPECT_TRUE(WriteFileAtomically(copy, EncodeReplay(replay), error)) << error;
    return copy;
}

TEST_F(ScoreTrustTest, EachTamperedEntryIsNotVerifiedAndTheOthersAre) {
    ASSERT_EQ(entries_.size(), 3u);
    // The cases need distinct scores. With equal ones, rank 1 pointed at rank 2's file would
    // re-simulate to the very score it shows.
    ASSERT_NE(entries_[0].score, entries_[1].score);
    ASSERT_NE(entries_[1].score, entries_[2].score);
    EXPECT_EQ(Verify(), (std::map<int, std::string>{{1, "verified"}, {2, "verified"}, {3, "verified"}}));
    const std::string lower = std::to_string(entries_[1].score), top = std::to_string(entries_[0].score);

    const std::vector<TamperCase> cases = {
        {"entry raised by 1000",
         [](ScoreTrustTest& t) {
             // Link and hash stay untouched, so the file still passes as the linked one and only
             // the re-simulated score disagrees.
             t.Edit([&](Store& s) { s.SetInt(key::HighScoreScore(1), t.entries_[0].score + 1000); });
         },
         1, "re-simulates to", {2, 3}},
        {"two linked files swapped",
         [](ScoreTrustTest& t) {
             // A rename replaces an existing target, so the first file has to step aside or the
             // second rename would destroy it. The store is not edited: each name now leads to the
             // other's bytes, which no longer fit the stored hash.
             const fs::path aside = t.Linked(1).string() + ".aside";
             fs::rename(t.Linked(1), aside);
             fs::rename(t.Linked(2), t.Linked(1));
             fs::rename(aside, t.Linked(2));
         },
         1, "content", {3}},
        {"another session's replay under the link",
         [](ScoreTrustTest& t) { fs::copy_file(TheirReplay(), t.Linked(1), fs::copy_options::overwrite_existing); },
         1, "content", {2, 3}},
        {"another save's replay linked by name and content",
         [](ScoreTrustTest& t) {
             const fs::path theirs = fs::path(t.save()) / "replays" / fs::path(TheirReplay()).filename();
             // Without an overwrite option copy_file throws if the name is taken, so this cannot
             // replace a replay of this save by accident.
             fs::copy_file(TheirReplay(), theirs);
             t.Edit([&](Store& s) {
                 s.SetString(key::HighScoreReplay(1), theirs.filename().string());
                 // The hash is computed from the copied bytes, so name and content both fit the
                 // link and the save identity is left as the reason.
                 s.SetString(key::HighScoreReplayHash(1), ContentHash(test::ReadFile(theirs.string())));
             });
         },
         1, "another save", {2, 3}},
        {"a symbolic link to the same bytes",
         [](ScoreTrustTest& t) {
             const fs::path elsewhere = t.dir_ + "/elsewhere.qvreplay";
             // The bytes move out of the save and stay reachable through the link. Their hash
             // would still match, so it is the kind of file that is refused.
             fs::rename(t.Linked(1), elsewhere);
             fs::create_symlink(elsewhere, t.Linked(1));
         },
         1, "not a plain file", {2, 3}},
        {"rank 1 pointed at rank 2's file",
         [](ScoreTrustTest& t) {
             t.Edit([&](Store& s) {
                 // Rank 2 is still expected to verify although rank 1 now links the same file: an
                 // entry that fails does not use the file up for the one below it.
                 s.SetString(key::HighScoreReplay(1), t.entries_[1].file);
                 s.SetString(key::HighScoreReplayHash(1), t.entries_[1].contentHash);
             });
         },
         1, "re-simulates to " + lower + ", not " + top, {2, 3}},
        {"a forged header that the link repair takes",
         [](ScoreTrustTest& t) {
             // Rank 1's file is gone; a copy of rank 2's run claims rank 1's score.
             const int claimed = t.entries_[0].score;
             ForgedCopy(t.Linked(2), "run-99991231-235959-999-1-r1.qvreplay",
                        [&](nlohmann::json& h) { h["results"]["shown_score"] = claimed; });
             // Rank 1's own replay has to go, so that its link is broken and the repair has a
             // reason to look for another file.
             fs::remove(t.Linked(1));
             // A session that plays no run ends by repairing the links.
             const test::Finished session = t.Run({"--headless", "--seconds", "1", "--save-dir", t.save()});
             ASSERT_EQ(session.exitCode, 0) << session.err;
             Log log;
             const Store store = Store::ReadSnapshot(fs::path(t.save()) / Store::kFileName, log);
             // Shows that the repair really linked the forged copy; otherwise the case would be
             // testing a missing replay. A failed ASSERT leaves only this lambda, and the loop
             // below still asks for the answers.
             ASSERT_EQ(store.GetString(key::HighScoreReplay(1)), "run-99991231-235959-999-1-r1.qvreplay");
         },
         1, "re-simulates to " + lower, {2, 3}},
    };
    for (const TamperCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the save as played, so no tampering carries over into the next
        // one.
        fs::remove_all(save());
        fs::copy(played_ + "/mine", save(), fs::copy_options::recursive);
        c.tamper(*this);
        const std::map<int, std::string> answers = Verify();
        // Stops with a clear failure if the rank got no answer, where at() below would throw.
        ASSERT_TRUE(answers.contains(c.rank));
        EXPECT_NE(answers.at(c.rank).find(c.reason), std::string::npos) << answers.at(c.rank);
        for (int rank : c.stillVerified) EXPECT_EQ(answers.at(rank), "verified") << rank;
    }
}

// The re-simulations run side by side, and the answers are still those of one at a time, by
// rank: here a raised score above, and a lower rank pointed at the file above it.
TEST_F(ScoreTrustTest, SideBySideTheCheckGivesTheAnswersOfOneAtATimeInTheSameOrder) {
    Edit([&](Store& s) {
        s.SetInt(key::HighScoreScore(1), entries_[0].score + 1000);
        // Rank 3 gets both the name and the hash of rank 2's file, so its content matches and the
        // sharing itself has to be noticed.
        s.SetString(key::HighScoreReplay(3), entries_[1].file);
        s.SetString(key::HighScoreReplayHash(3), entries_[1].contentHash);
    });
    auto answers = [&](int threads) {
        Log log;
        const Store store = Store::ReadSnapshot(fs::path(save()) / Store::kFileName, log);
        // Every call builds its own check from the save, so the second call cannot reuse what the
        // first one examined.
        TopScoreCheck check(fs::path(save()) / kReplayFolder, ReadTopScoreEntries(store), SaveIdOf(store));
        check.ExamineAhead(check.FilesInCheckOrder(true), threads);
        std::vector<std::string> said;
        while (const std::optional<EntryAnswer> answer = check.Next()) {
            const ExaminedReplay& e = answer->examined.value();
            // Hash and re-simulated score are part of the text, so a result handed to the wrong
            // entry shows up even where the verdicts happen to agree.
            said.push_back(std::to_string(answer->entry.rank) + " " + answer->entry.file + " " +
                           (answer->verdict.verified ? "verified" : answer->verdict.reason) + " " +
                           e.findings.contentHash + " " + std::to_string(e.findings.resimulatedShownScore));
        }
        for (const std::string& file : check.files())
            said.push_back(file + " " + std::to_string(check.Examine(file)->findings.matchesRecording));
        return said;
    };
    const std::vector<std::string> oneAtATime = answers(1);
    // Rank 3's former replay is linked by no entry now, yet it is still among the files: the links
    // alone would give two files, not three.
    ASSERT_EQ(oneAtATime.size(), 6u);  // three entries, then the three files
    EXPECT_NE(oneAtATime[0].find("re-simulates to"), std::string::npos) << oneAtATime[0];
    EXPECT_NE(oneAtATime[1].find("verified"), std::string::npos) << oneAtATime[1];
    // Sharing is the reason given, although rank 3 also shows a different score from the one rank
    // 2's run gives.
    EXPECT_NE(oneAtATime[2].find("higher entry"), std::string::npos) << oneAtATime[2];
    EXPECT_EQ(answers(4), oneAtATime);
}

}  // namespace
}  // namespace qv
