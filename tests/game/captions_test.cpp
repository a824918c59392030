// Captions: every captioned cue has its text in all eight languages, and each cue raises its
// caption in a run played with captions on; without them no board exists and the run is the same.

#include <gtest/gtest.h>

#include <string>

#include "app/autopilot.h"
#include "common/access/access_settings.h"
#include "common/access/captions.h"
#include "common/saved_keys.h"
#include "content/scenes/scenes.h"
#include "content/texts/text_table_content.h"
#include "platform/state_hash.h"
#include "platform/store.h"
#include "platform/world.h"
#include "screens/basic_gameplay_ui.h"
#include "services/install_services.h"
#include "services/text_table.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

TEST(Captions, EveryCaptionHasItsTextInAllEightLanguages) {
    World world(1);
    AddTextTable(world);
    const TextTable* table = TextTable::instance(world).get();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->languages().size(), 8u);
    for (const CaptionInfo& caption : Captions())
        for (const TextLanguage& language : table->languages())
            EXPECT_FALSE(table->TextIn(language.number, caption.wordId).empty())
                << caption.wordId << " in " << language.name;
}

// An autopilot run of the run scene with stock to spend, captions on or off.
struct CaptionedRun {
    explicit CaptionedRun(bool captions) {
        SetUpGame(world);
        InstallServices(world, {});
        Store& store = world.store();
        store.SetInt(key::kTutorial, 1);
        for (std::string_view stock : {key::kShield, key::kJetPack}) store.SetInt(stock, 2);
        AccessSettings settings;
        settings.captions = captions;
        settings.Save(store);
        world.LoadSceneNow(kGamePlayScene);
        pilot.Attach(world, 1);
    }
    void Seconds(double s) {
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) {
            pilot.Think();
            world.Frame(kFrame);
        }
    }
    World world{1};
    Autopilot pilot;
};

TEST(Captions, EachCueRaisesItsCaptionInARun) {
    CaptionedRun run(true);
    run.Seconds(5);
    // A shield and a hover pack spent from stock end within the run, each told before it ends.
    BasicGameplayUI::instance(run.world)->ActivateShield();
    run.Seconds(10);
    BasicGameplayUI::instance(run.world)->ActivateJectpack();
    run.Seconds(105);
    const CaptionBoard* board = CaptionBoard::instance(run.world).get();
    ASSERT_NE(board, nullptr);
    for (const CaptionInfo& caption : Captions())
        EXPECT_GE(board->raised(caption.caption), 1) << caption.english;
}

TEST(Captions, WithoutCaptionsThereIsNoBoardAndTheRunIsTheSame) {
    CaptionedRun off(false), on(true);
    off.Seconds(40);
    on.Seconds(40);
    EXPECT_EQ(CaptionBoard::instance(off.world).get(), nullptr);
    ASSERT_NE(CaptionBoard::instance(on.world).get(), nullptr);
    EXPECT_EQ(HashWorldState(off.world), HashWorldState(on.world));
}

}  // namespace
}  // namespace qv
