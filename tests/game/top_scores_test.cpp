// The local top-score table: the insertion rule (equal scores go below), a full table, a gap in
// the stored ranks, clearing, the list rows, and one keeper across scene loads.

#include "progress/high_score_manager.h"
#include "progress/score_list_item.h"
#include "tests/game/economy_fixture.h"

namespace qv::testing {
namespace {

// Drops the names so that a whole table compares in one step, order and length included.
std::vector<int> ScoresOf(const std::vector<Scores>& table) {
    std::vector<int> scores;
    for (const Scores& s : table) scores.push_back(s.score);
    return scores;
}

// The entered scores are saved one after another, so each insertion works on the table the
// previous one left.
struct InsertCase {
    const char* what;
    std::vector<int> before;  // stored table, highest first
    std::vector<int> entered;
    std::vector<int> after;
};

class TopScoreInsertion : public ::testing::TestWithParam<InsertCase> {};

TEST_P(TopScoreInsertion, EntersBelowEqualScoresAndKeepsTenRanks) {
    World world;
    for (size_t i = 0; i < GetParam().before.size(); ++i) {
        // Ranks count from 1, so index 0 is stored as rank 1. The table is written straight to the
        // store before the keeper is first asked for.
        world.store().SetInt(key::HighScoreScore(static_cast<int>(i) + 1), GetParam().before[i]);
        world.store().SetString(key::HighScoreName(static_cast<int>(i) + 1), "Old" + std::to_string(i + 1));
    }
    HighScoreManager& keeper = HighScoreManager::_instance(world);
    for (int score : GetParam().entered) keeper.SaveHighScore("Player", score);
    EXPECT_EQ(ScoresOf(keeper.GetHighScore()), GetParam().after);
    // Ten entries are the limit: a score pushed past rank 10 must be dropped, not stored under
    // rank 11.
    EXPECT_FALSE(world.store().HasKey(key::HighScoreScore(11)));
}

const std::vector<int> kFull{1000, 900, 800, 700, 600, 500, 400, 300, 200, 120};

// 120 ties with the last of the ten, belongs below it and so falls off; 121 takes rank 10 from it;
// 5000 moves the rest down one rank and pushes 120 out. In the first case the table grows from 500
// to 800, 500, then 800, 800, 500, and 300 goes last. Zero and negative scores are entered like
// others.
INSTANTIATE_TEST_SUITE_P(
    Tables, TopScoreInsertion,
    ::testing::Values(InsertCase{"empty", {}, {500, 800, 800, 300}, {800, 800, 500, 300}},
                      InsertCase{"zero", {}, {0}, {0}},
                      InsertCase{"full_equal_lowest", kFull, {120}, kFull},
                      InsertCase{"full_just_above", kFull, {121}, {1000, 900, 800, 700, 600, 500, 400, 300, 200, 121}},
                      InsertCase{"full_new_best", kFull, {5000}, {5000, 1000, 900, 800, 700, 600, 500, 400, 300, 200}},
                      InsertCase{"negative_last", {10}, {-3}, {10, -3}}),
    [](const ::testing::TestParamInfo<InsertCase>& c) { return std::string(c.param.what); });

TEST(TopScores, LaterEqualScoreGoesBelowTheEarlierOne) {
    World world;
    HighScoreManager& keeper = HighScoreManager::_instance(world);
    keeper.SaveHighScore("First", 800);
    keeper.SaveHighScore("Second", 800);
    const auto table = keeper.GetHighScore();
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0].name, "First");
    EXPECT_EQ(table[1].name, "Second");
    // The key is spelled out instead of built with HighScoreName, which pins the format that
    // existing saves depend on.
    EXPECT_EQ(world.store().GetString("HighScore2name"), "Second");
}

TEST(TopScores, GapInTheStoredRanksEndsTheTableAndStrayRanksNeverRejoinIt) {
    World world;
    world.store().SetInt(key::HighScoreScore(1), 900);
    world.store().SetInt(key::HighScoreScore(2), 700);
    world.store().SetInt(key::HighScoreScore(4), 50);  // rank 3 missing
    world.store().SetString(key::HighScoreName(4), "Stray");
    HighScoreManager& keeper = HighScoreManager::_instance(world);
    EXPECT_EQ(ScoresOf(keeper.GetHighScore()), (std::vector<int>{900, 700}));
    // Three entries now fill ranks 1 to 3 and close the gap, so the stray 50 at rank 4 would be
    // read as the next entry if it were still taken into account.
    keeper.SaveHighScore("Player", 800);
    EXPECT_EQ(ScoresOf(keeper.GetHighScore()), (std::vector<int>{900, 800, 700}));
    keeper.SaveHighScore("Player", 10);
    EXPECT_EQ(ScoresOf(keeper.GetHighScore()), (std::vector<int>{900, 800, 700, 10}));
    // Rank 4 is now part of the table, and both its halves must be new: score 10, and the name
    // Player instead of Stray.
    EXPECT_EQ(world.store().GetString(key::HighScoreName(4)), "Player");
}

TEST(TopScores, ClearDeletesTheStoredRanksOnly) {
    World world;
    HighScoreManager& keeper = HighScoreManager::_instance(world);
    for (int s : {3, 2, 1}) keeper.SaveHighScore("Player", s);
    // Rank 4 is empty, so the table ends at rank 3 and clearing must not reach this key, not even
    // on the second call, when rank 1 is already missing.
    world.store().SetInt(key::HighScoreScore(5), 7);  // beyond a gap: not part of the table
    world.store().SetFloat(key::kHighScore, 3.5f);
    keeper.ClearLeaderBoard();
    EXPECT_TRUE(keeper.GetHighScore().empty());
    for (int rank = 1; rank <= 3; ++rank) {
        EXPECT_FALSE(world.store().HasKey(key::HighScoreScore(rank)));
        EXPECT_FALSE(world.store().HasKey(key::HighScoreName(rank)));
    }
    EXPECT_TRUE(world.store().HasKey(key::HighScoreScore(5)));
    EXPECT_TRUE(world.store().HasKey(key::kHighScore));
    keeper.ClearLeaderBoard();  // nothing stored: deletes nothing
    EXPECT_TRUE(world.store().HasKey(key::HighScoreScore(5)));
}

// Home adds a HighScoreManager on each load. The first outlives the switch to GamePlay, and the
// second load of Home makes a copy beside it; the frame gives that copy time to remove itself.
TEST(TopScores, OneKeeperSurvivesSceneLoadsAndACopyDestroysItself) {
    World world;
    world.SetBuildList({{"Home", [](World& w) {
                             w.CreateObject("HighScoreManager").AddComponent<HighScoreManager>();
                         }},
                        {"GamePlay", nullptr}});
    world.LoadSceneNow(0);
    HighScoreManager* keeper = &HighScoreManager::_instance(world);
    world.LoadSceneNow(1);
    world.LoadSceneNow(0);
    world.Frame(1.0 / 60);
    EXPECT_EQ(&HighScoreManager::_instance(world), keeper);
    int keepers = 0;
    world.VisitObjects([&](GameObject& o) {
        // Leaves out objects already marked destroyed that the visit may still reach.
        if (o.GetComponent<HighScoreManager>() && !o.destroyed()) ++keepers;
    });
    EXPECT_EQ(keepers, 1);
}

TEST(TopScores, ListRowsShowRankAndEntryAndRowsPastTheTableKeepTheirTexts) {
    World world;
    HighScoreManager& keeper = HighScoreManager::_instance(world);
    keeper.SaveHighScore("Player", 640);
    keeper.SaveHighScore("Player", 320);
    std::vector<ScoreListItem*> rows;
    world.Create(Template{"ScoreList", [&](GameObject& list) {
                     // Four rows for two entries. No rank is passed in, so a row has to take it
                     // from its place in the list; rows[3] shows #4 but keeps its dash.
                     for (int i = 0; i < 4; ++i) {
                         GameObject& row = list.world().CreateObject("Row", &list);
                         auto& item = row.AddComponent<ScoreListItem>();
                         item.RankText = &list.world().CreateObject("Rank", &row).AddComponent<Text>();
                         item.PlayerNameText = &list.world().CreateObject("Name", &row).AddComponent<Text>();
                         item.PlayerScoreText = &list.world().CreateObject("Score", &row).AddComponent<Text>();
                         item.PlayerNameText->text = "-";
                         rows.push_back(&item);
                     }
                 }},
                 {}, Quat::Identity());
    world.Frame(1.0 / 60);
    EXPECT_EQ(rows[0]->RankText->text, "#1");
    EXPECT_EQ(rows[0]->PlayerNameText->text, "Player");
    EXPECT_EQ(rows[0]->PlayerScoreText->text, "640");
    EXPECT_EQ(rows[1]->PlayerScoreText->text, "320");
    EXPECT_EQ(rows[3]->RankText->text, "#4");
    EXPECT_EQ(rows[3]->PlayerNameText->text, "-");
}

}  // namespace
}  // namespace qv::testing
