// The game-over steps on the progress, on the game's own run scene: a lost run banks its coins
// once (a late video answer cannot bank them again) and enters its shown score; the menu then
// loads the banked wallet. Whole headless runs with scripted services report the progress.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "common/saved_keys.h"
#include "content/scenes/scenes.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "progress/run_rewards.h"
#include "progress/ui_manager.h"
#include "common/play_score.h"

#include "tests/game/game_process.h"

namespace qv {
namespace {

// Takes one lost run from the stored wallet through banking and score entry to the menu. Coins go
// 1000 + 37 = 1037 in the store, and the menu's own wallet must read the same figure back.
TEST(GameOverProgress, LostRunBanksItsCoinsOnceAndEntersItsShownScore) {
    World world;
    SetUpGame(world);
    // The coins go into the store before the scene loads, because the wallet check below expects
    // the run scene to have picked them up from there.
    world.store().SetInt(key::kCoins, 1000);
    world.LoadSceneNow(kGamePlayScene);
    for (int i = 0; i < 5; ++i) world.Frame(1.0 / 60);
    PlayScore* score = PlayScore::instance(world).get();
    UIManager* wallet = UIManager::UIInstance(world).get();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(wallet, nullptr);
    EXPECT_EQ(wallet->intcCoins, 1000) << "the run scene loads the wallet";
    score->coinsCollected = 37;
    score->score = 123.6f;

    // Both calls use the same RunRewards and the same 37 coins. Banking twice would leave 1074 in
    // the store instead of 1037.
    RunRewards rewards;
    EXPECT_TRUE(rewards.BankCoins(*wallet, score->coinsCollected));
    EXPECT_FALSE(rewards.BankCoins(*wallet, score->coinsCollected)) << "a second game-over call banks nothing";
    RunRewards::EnterScore(world, score->score);
    EXPECT_EQ(world.store().GetInt(key::kCoins), 1037);
    const auto table = HighScoreManager::_instance(world).GetHighScore();
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table[0].score, 124);
    EXPECT_EQ(table[0].name, "Player");

    // The wallet is looked up again after this load, since the earlier pointer was taken while the
    // run scene was loaded.
    world.LoadSceneNow(kHomeScene);
    world.Frame(1.0 / 60);
    ASSERT_NE(UIManager::UIInstance(world).get(), nullptr);
    EXPECT_EQ(UIManager::UIInstance(world)->intcCoins, 1037);
    EXPECT_EQ(HighScoreManager::_instance(world).GetHighScore().size(), 1u) << "the keeper outlived the load";
}

TEST(GameOverProgress, ShownScoreRoundsHalvesAwayFromZero) {
    // 2.5 giving 3 tells this rounding from half-to-even, which would give 2. 1e12 does not fit an
    // int, so the shown score stops at INT32_MAX.
    const std::pair<float, int> cases[] = {{123.6f, 124}, {123.4f, 123}, {0.5f, 1}, {2.5f, 3}, {0, 0}, {1e12f, INT32_MAX}};
    for (const auto& [score, shown] : cases) EXPECT_EQ(RunRewards::ShownScore(score), shown) << score;
}

// Runs the game binary with these arguments and returns its report, or null.
nlohmann::json RunReport(const std::vector<std::string>& args) {
    // Empty text stands for a non-zero exit as well as for a run that printed nothing, so null
    // covers both.
    const std::string text = test::RunForOutput(args);
    if (text.empty()) return nullptr;
    // With exceptions off, malformed output yields a discarded value. It is neither null nor an
    // object, so it fails the is_object and the is_null checks alike.
    return nlohmann::json::parse(text, nullptr, false);
}

// Gives each test its own save folder. Runs within one test share it, so a later run sees what an
// earlier one saved.
class WholeRun : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the pattern must be a writable
        // string and holds the real folder name afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvane-economy-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        saves = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(saves); }
    nlohmann::json Run(std::vector<std::string> extra) {
        std::vector<std::string> args{"--headless", "--save-dir", saves.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunReport(args);
    }
    std::filesystem::path saves;
};

TEST_F(WholeRun, StartUpSignsInOnAFreshSaveAndNotAgain) {
    const auto first = Run({"--scene", "StartUp", "--seconds", "2"});
    ASSERT_TRUE(first.is_object());
    EXPECT_EQ(first["scene"], "Home") << "the start-up loader opens the menu";
    EXPECT_EQ(first["sign_in_requests"], 1);
    // The same arguments on the same save folder: only the saved state differs, so it is what
    // takes the count from 1 to 0.
    const auto second = Run({"--scene", "StartUp", "--seconds", "2"});
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["sign_in_requests"], 0);
}

TEST_F(WholeRun, RunWithScriptedServicesEndsAndReportsTheProgress) {
    // Every product is active in the shipped list: a purchase started at initialisation would show.
    const std::pair<const char*, const char*> scripts[] = {{"complete", "ok"}, {"skip", "fail"}, {"none", "cancel"}};
    for (const auto& [ads, purchases] : scripts) {
        const auto report =
            Run({"--scene", "GamePlay", "--autoplay", "--seconds", "8", "--ads", ads, "--purchases", purchases});
        ASSERT_TRUE(report.is_object()) << ads << " " << purchases;
        // The scripts cover answers that succeed and answers that fail, yet the balance must stay
        // 0 in each, so no service may start by itself.
        EXPECT_EQ(report["bytes"], 0) << "nothing is bought or paid without the player";
        EXPECT_EQ(report["revives"], 0);
        EXPECT_TRUE(report["top_scores"].is_array());
    }
}

TEST_F(WholeRun, RejectsUnknownServiceScripts) {
    // A refused argument shows up as a non-zero exit, which RunForOutput turns into empty text and
    // RunReport into null.
    EXPECT_TRUE(Run({"--ads", "maybe"}).is_null());
    EXPECT_TRUE(Run({"--purchases", "free"}).is_null());
    EXPECT_TRUE(Run({"--revive", "twice"}).is_null());
    EXPECT_TRUE(Run({"--runs", "0"}).is_null());
    EXPECT_TRUE(Run({"--lose-after", "-1"}).is_null());
}

TEST_F(WholeRun, ThreeLostRunsBankTheirCoinsAndEnterTheirScores) {
    const auto report = Run({"--autoplay", "--runs", "3", "--lose-after", "60", "--revive", "none", "--seed", "1"});
    ASSERT_TRUE(report.is_object());
    ASSERT_EQ(report["runs"].size(), 3u) << "the simulation ends at the third game over";
    int coins = 0;
    for (const auto& run : report["runs"]) {
        EXPECT_FALSE(run["revived"].get<bool>());
        EXPECT_GT(run["score"].get<double>(), 60 * 10) << "each run lasted past its careful minute";
        coins += run["coins"].get<int>();
    }
    // Without this, three runs that collected nothing would satisfy the next check as 0 == 0.
    EXPECT_GT(coins, 0);
    // The save starts fresh, so the balance must equal the plain sum of the three runs. A run
    // banked twice or missed would break the equality.
    EXPECT_EQ(report["bytes"], coins) << "every run's coins banked, once";
    const auto& table = report["top_scores"];
    ASSERT_EQ(table.size(), 3u);
    // Compares neighbours from the second entry on: the table runs from highest to lowest, and
    // equal scores are allowed.
    for (size_t i = 1; i < table.size(); ++i) EXPECT_GE(table[i - 1]["score"], table[i]["score"]);
}

TEST_F(WholeRun, ReviveChoicesReachTheReport) {
    struct Case {
        const char* revive;
        const char* ads;
        bool revived;
    };
    int banked = 0;  // the cases share one save
    // The second case asks for a video that is not completed. The third has ads that would
    // complete but asks for a stored revive, so the ad script must not help it.
    for (const Case c : {Case{"video", "complete", true}, Case{"video", "none", false}, Case{"stored", "complete", false}}) {
        SCOPED_TRACE(std::string(c.revive) + " " + c.ads);
        const auto report = Run({"--autoplay", "--runs", "1", "--lose-after", "5", "--revive", c.revive, "--ads", c.ads});
        ASSERT_TRUE(report.is_object());
        ASSERT_EQ(report["runs"].size(), 1u);
        EXPECT_EQ(report["runs"][0]["revived"], c.revived) << "a fresh save stores no revive";
        // The balance carries over from case to case, so it is compared with the running sum: runs
        // of 12 and then 7 coins must report 12 and then 19.
        banked += report["runs"][0]["coins"].get<int>();
        EXPECT_EQ(report["bytes"], banked);
    }
}

}  // namespace
}  // namespace qv
