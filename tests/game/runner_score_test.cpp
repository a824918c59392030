// The run score: growth in physics steps while alive, HUD texts, best score.
#include <gtest/gtest.h>

#include "common/play_score.h"
#include "common/saved_keys.h"
#include "platform/store.h"
#include "platform/world.h"

namespace qv::testing {
namespace {

// Runs a PlayScore in frames of 0.02 s and checks the score's growth, its texts and the saved
// best. SetUp makes the two texts first, hands them to the component while its object is being
// built, and runs a frame before looking the instance up. The tests then set the score and the
// alive flag directly, and either step the world or submit the score.
class RunScore : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& hud = world.CreateObject("Hud");
        scoreText = &world.CreateObject("Score", &hud).AddComponent<Text>();
        coinsText = &world.CreateObject("Coins", &hud).AddComponent<Text>();
        world.Create(Template{"Keeper", [this](GameObject& root) {
                         auto& keeper = root.AddComponent<PlayScore>();
                         keeper.scoreText = scoreText;
                         keeper.coinsText = coinsText;
                     }},
                     {}, Quat::Identity());
        world.Frame(0.02);
        score = PlayScore::instance(world).get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // pointer unchecked.
        ASSERT_NE(score, nullptr);
    }
    void RunSeconds(double seconds) {
        // Fifty frames make a second; adding 0.5 keeps the cast from dropping a frame when the
        // product falls just short of a whole number.
        for (int i = 0; i < static_cast<int>(seconds * 50 + 0.5); ++i) world.Frame(0.02);
    }

    World world{1};
    Text* scoreText = nullptr;
    Text* coinsText = nullptr;
    PlayScore* score = nullptr;
};

TEST_F(RunScore, GrowsTenASecondOnlyWhileAlive) {
    float before = score->score;
    RunSeconds(1);
    EXPECT_EQ(score->score, before) << "standing runner";
    score->alive = true;
    RunSeconds(10);
    // 500 frames of 0.2 points each make 100; the tolerance leaves room for float error and one
    // frame more or less.
    EXPECT_NEAR(score->score, 100.0f, 0.3f);
    score->alive = false;
    float stopped = score->score;
    RunSeconds(1);
    EXPECT_EQ(score->score, stopped);
}

TEST_F(RunScore, TheHudShowsWholeNumbersRefreshedWhileRunning) {
    score->score = 99.4f;
    score->coinsCollected = 7;
    world.Frame(0.02);
    EXPECT_EQ(scoreText->text, "") << "no refresh while standing";
    score->alive = true;
    world.Frame(0.02);
    // One frame takes 99.4 to about 99.6, which shows as 100 because the text is rounded, not cut
    // off.
    EXPECT_EQ(scoreText->text, "100");
    EXPECT_EQ(coinsText->text, "7");
}

// The best field counts only when hadBest is set; otherwise the key is absent.
struct SubmitCase {
    const char* what;
    float score;
    bool hadBest;
    float best;
    float expectedBest;
};

// 0.125 is exact in binary, so it is a true midpoint and goes to 0.12. 80.004 rounds to 80.00 and
// only equals the best, while 80.006 rounds to 80.01 and beats it.
TEST_F(RunScore, SubmitScoreRoundsToTwoDecimalsAndKeepsTheBest) {
    const SubmitCase cases[] = {
        {"first best, rounded up", 123.456f, false, 0, 123.46f},
        {"a midpoint goes to the even neighbour", 0.125f, false, 0, 0.12f},
        {"a higher best stays", 50.0f, true, 80.0f, 80.0f},
        {"an equal score changes nothing", 80.004f, true, 80.0f, 80.0f},
        {"a better score replaces the best", 80.006f, true, 80.0f, 80.01f},
    };
    Store& store = world.store();
    for (const SubmitCase& c : cases) {
        // The cases share one store, so the best left by the case before must go first.
        store.DeleteKey(key::kHighScore);
        if (c.hadBest) store.SetFloat(key::kHighScore, c.best);
        score->score = c.score;
        score->SubmitScore();
        EXPECT_EQ(store.GetFloat(key::kHighScore), c.expectedBest) << c.what;
    }
    score->score = 123.456f;
    score->SubmitScore();
    EXPECT_EQ(score->score, 123.46f) << "the score itself is rounded too";
}

}  // namespace
}  // namespace qv::testing
