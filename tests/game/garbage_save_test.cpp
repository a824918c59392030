// The real menu scene on saves seeded with garbage: each case loads, opens every economy panel
// and runs, giving the saved reading or a sane one, never a crash.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "common/saved_keys.h"
#include "content/home/home_scene.h"
#include "content/progress/economy_home.h"
#include "content/scenes/scenes.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "progress/high_score_manager.h"
#include "progress/ui_manager.h"

namespace qv {
namespace {

// The seed writes the bad values before the scene loads; the check reads the scene after its
// panels have been opened.
struct GarbageCase {
    const char* what;
    std::function<void(Store&)> seed;
    std::function<void(World&)> check;
};

// A missing object and an object without a text both give the marker, so a wrong path shows up in
// the failure message instead of crashing the test.
std::string TextAt(World& world, const std::string& path) {
    GameObject* object = world.FindByPath(path);
    const Text* text = object ? object->GetComponent<Text>() : nullptr;
    return text ? text->text : "<none>";
}

// Returns void because the ASSERT macros require it. A failed assert leaves only this helper, and
// the calling loop goes on to the next tab.
void Press(World& world, const std::string& path) {
    GameObject* object = world.FindByPath(path);
    ASSERT_NE(object, nullptr) << path;
    object->GetComponent<Button>()->Click();
}

// A prefix only: the cases append the slot number and the child's name, as in "0/ProgressText".
const std::string kSlots = home_path::kMissionsPanel + "/Slot";

// The two coin cases cover both ends of the range: INT_MAX is shown as 999999, and -5 is corrected
// to 0 in the store itself, not just on screen.
TEST(GarbageSave, MenuSceneGivesSaneReadingsForEveryCase) {
    const GarbageCase cases[] = {
        {"bytes far above the limit", [](Store& s) { s.SetInt(key::kCoins, INT_MAX); },
         [](World& w) { EXPECT_EQ(TextAt(w, home_path::kTopBar + "/Bytes"), "999999"); }},
        {"negative bytes", [](Store& s) { s.SetInt(key::kCoins, -5); },
         [](World& w) { EXPECT_EQ(w.store().GetInt(key::kCoins), 0); }},
        {"missions text too short", [](Store& s) { s.SetString(key::kCurrentMissions, "4"); },
         [](World& w) {
             // The text holds one character per slot. "4" fills slot 0 and leaves nothing for slot
             // 2, which shows the placeholder for both progress and goal.
             EXPECT_NE(TextAt(w, kSlots + "0/ProgressText"), "Missing Data/Missing Data");
             EXPECT_EQ(TextAt(w, kSlots + "2/ProgressText"), "Missing Data/Missing Data");
         }},
        {"missions text with letters", [](Store& s) { s.SetString(key::kCurrentMissions, "a2z"); },
         [](World& w) {
             // Each character is judged alone: the letter spoils slot 0, while the 2 beside it
             // still gives slot 1 its mission.
             EXPECT_EQ(TextAt(w, kSlots + "0/Name"), "Missing Data");
             EXPECT_EQ(TextAt(w, kSlots + "1/Name"), "Low Rider");
         }},
        {"mission baseline as text", [](Store& s) {
             // Progress is the statistic minus the stored baseline. "lots" is not a number and
             // counts as 0, so 3 jumps give 3 - 0 = 3 of 10.
             s.SetString(key::kCurrentMissions, "111");
             s.SetString(key::MissionState(0), "lots");
             s.SetInt(key::kStatObsJumped, 3);
         },
         [](World& w) { EXPECT_EQ(TextAt(w, kSlots + "0/ProgressText"), "3/10"); }},
        {"chest time not a number", [](Store& s) { s.SetString(key::kLastTime, "yesterday"); },
         [](World& w) { EXPECT_EQ(TextAt(w, home_path::kTopBar + "/Chest/ChestTimer"), "Ready!"); }},
        {"top ten with a gap", [](Store& s) {
             // Entries 1 and 3 are written and 2 is left out. Reading stops at the first missing
             // entry, so the 90 is not shown and the table has size 1.
             s.SetInt(key::HighScoreScore(1), 500);
             s.SetString(key::HighScoreName(1), "Player");
             s.SetInt(key::HighScoreScore(3), 90);
         },
         [](World& w) {
             EXPECT_EQ(TextAt(w, home_path::kTopScorePanel + "/LocalScores/ScoreList/Row1/Score"), "500");
             EXPECT_EQ(TextAt(w, home_path::kTopScorePanel + "/LocalScores/ScoreList/Row3/Score"), "-") << "past the gap";
             EXPECT_EQ(HighScoreManager::_instance(w).GetHighScore().size(), 1u);
         }},
    };
    for (const GarbageCase& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        SetUpGame(world);
        // The seed must come before the load, because the scene takes its readings from the store
        // as it starts.
        c.seed(world.store());
        world.LoadSceneNow(kHomeScene);
        world.Frame(1.0 / 60);
        // The frame after each press gives the opened panel time to fill before the next tab is
        // pressed.
        for (const std::string& tab : home_path::kBarButtons) {
            Press(world, tab);
            world.Frame(1.0 / 60);
        }
        // Panels fill themselves when first shown and keep their texts once closed.
        c.check(world);
        // Half a second more of play brings out trouble that appears only after the panels have
        // been used.
        for (int i = 0; i < 30; ++i) world.Frame(1.0 / 60);
    }
}

}  // namespace
}  // namespace qv
