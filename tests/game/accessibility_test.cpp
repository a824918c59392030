// The accessibility options: saved as chosen and read back as their defaults when absent or
// damaged; the speed assist slows a run, re-simulates from its replay, and marks its top score.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/access/access_settings.h"
#include "common/access/colour_palette.h"
#include "common/ui_palette.h"
#include "content/home/home_scene.h"
#include "content/scenes/scenes.h"
#include "platform/drawables.h"
#include "platform/ui_layout.h"
#include "platform/ui_overlaps.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "services/install_services.h"
#include "session/session_start.h"
#include "common/saved_keys.h"
#include "platform/log.h"
#include "platform/store.h"
#include "tests/game/game_process.h"
#include "tests/game/replay_fixture.h"

namespace qv {
namespace {

TEST(AccessSettings, ChoicesRoundTripAndDefaultsLeaveNoKey) {
    Log log;
    Store store = Store::InMemory(log);
    AccessSettings chosen;
    chosen.speedAssist = 75;
    chosen.musicLevel = 40;
    chosen.effectsLevel = 0;
    chosen.reducedMotion = true;
    chosen.monoSound = true;
    chosen.Save(store);
    const AccessSettings read = AccessSettings::Load(store);
    EXPECT_EQ(read.speedAssist, 75);
    EXPECT_EQ(read.musicLevel, 40);
    EXPECT_EQ(read.effectsLevel, 0);
    EXPECT_TRUE(read.reducedMotion);
    EXPECT_TRUE(read.monoSound);
    EXPECT_EQ(read.Assists(), std::vector<std::string>{"speed_assist_75"});

    // Put back to the defaults, the options leave the store as a fresh install has it.
    AccessSettings().Save(store);
    for (std::string_view name : key::kAccessKeys) EXPECT_FALSE(store.HasKey(name)) << name;
    EXPECT_TRUE(AccessSettings::Load(store).Assists().empty());
}

TEST(AccessSettings, TheTextOptionsReachTheDrawing) {
    World world(1);
    AccessSettings chosen;
    chosen.textSize = 200;
    chosen.highContrast = true;
    chosen.Save(world.store());
    ApplyDisplayOptions(world);
    EXPECT_FLOAT_EQ(world.renderSettings().textScale, 2.0f);
    EXPECT_TRUE(world.renderSettings().textPlates);
    AccessSettings().Save(world.store());
    ApplyDisplayOptions(world);
    EXPECT_FLOAT_EQ(world.renderSettings().textScale, 1.0f);
    EXPECT_FALSE(world.renderSettings().textPlates);
}

// Each palette as chosen, saved, carried in a replay's stored values into a fresh store, and
// handed to the drawing there; the game's own leaves no key and no swaps.
TEST(AccessSettings, EachPaletteIsSavedRecordedForReplaysAndDrawn) {
    for (const ColourPalette palette : {ColourPalette::Normal, ColourPalette::Protanopia, ColourPalette::Deuteranopia,
                                        ColourPalette::Tritanopia}) {
        SCOPED_TRACE(std::string(PaletteName(palette)));
        World recorded(1);
        AccessSettings chosen;
        chosen.palette = palette;
        chosen.Save(recorded.store());
        EXPECT_EQ(recorded.store().HasKey(key::kAccessPalette), palette != ColourPalette::Normal);
        EXPECT_EQ(AccessSettings::Load(recorded.store()).palette, palette);

        World replayed(1);
        RestoreStoredValues(replayed, StoredValues(recorded.store()));
        EXPECT_EQ(AccessSettings::Load(replayed.store()).palette, palette);
        ApplyDisplayOptions(replayed);
        const ColourSwaps* swaps = replayed.renderSettings().colourSwaps.get();
        EXPECT_EQ(swaps == nullptr, palette == ColourPalette::Normal);
        EXPECT_EQ(SwappedColour(swaps, palette::kGreen), PaletteColour(palette, ColourRole::Go));
        EXPECT_EQ(SwappedColour(swaps, palette::kGold), PaletteColour(palette, ColourRole::Gold));
    }
    // An older replay carries no palette, and a damaged value reads as the game's own.
    World older(1);
    RestoreStoredValues(older, nlohmann::json::object());
    EXPECT_EQ(AccessSettings::Load(older.store()).palette, ColourPalette::Normal);
    for (const int damaged : {-1, 4}) {
        older.store().SetInt(key::kAccessPalette, damaged);
        EXPECT_EQ(AccessSettings::Load(older.store()).palette, ColourPalette::Normal) << damaged;
    }
    // The panel's steps run round the four.
    EXPECT_EQ(NextPalette(ColourPalette::Tritanopia, 1), ColourPalette::Normal);
    EXPECT_EQ(NextPalette(ColourPalette::Normal, -1), ColourPalette::Tritanopia);
}

// The pop-ups on the narrow portrait screens the game lays out for and on a wide one: no caption,
// value or control overlaps another or leaves the screen (the boxes as laid out; the window test
// checks the drawn texts at each text size).
TEST(AccessSettings, ThePopUpsWidgetsDoNotOverlap) {
    for (const Vec2 screen : {Vec2{405, 720}, Vec2{360, 640}, Vec2{1280, 720}}) {
        World world(1);
        SetUpGame(world);
        InstallServices(world, {});
        world.input().SetScreenSize(screen);
        world.LoadSceneNow(kHomeScene);
        world.Frame(1.0 / 60);
        world.FindByPath(home_path::kSplash)->GetComponent<Button>()->Click();
        for (int i = 0; i < 60; ++i) world.Frame(1.0 / 60);
        const std::string accessibility = home_path::kSettingsPanel + "/AccessibilityPanel";
        for (const std::string& popup : {accessibility, accessibility + "/ControlsPanel"}) {
            SCOPED_TRACE(popup + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
            for (const std::string& path : {home_path::kSettingsPanel, accessibility, popup}) {
                GameObject* shown = world.FindByPath(path);
                ASSERT_NE(shown, nullptr) << path;
                shown->SetActive(true);
            }
            world.Frame(1.0 / 60);
            std::vector<UiNode> layout;
            BuildUiLayout(world, screen, layout);
            const std::vector<SeenWidget> seen = SeenWidgets(layout, screen);
            ASSERT_GT(seen.size(), 20u);
            for (const WidgetClash& clash : FindClashes(seen, screen)) ADD_FAILURE() << clash.Describe();
        }
    }
}

TEST(AccessSettings, AValueOutOfRangeReadsAsTheDefault) {
    const struct {
        std::string_view name;
        int stored;
    } cases[] = {{key::kAccessSpeedAssist, 80},  {key::kAccessSpeedAssist, 0}, {key::kAccessMusicLevel, 101},
                 {key::kAccessMusicLevel, 35},   {key::kAccessEffectsLevel, -10},
                 {key::kAccessReducedMotion, 2}};
    for (const auto& c : cases) {
        Log log;
        Store store = Store::InMemory(log);
        store.SetInt(c.name, c.stored);
        const AccessSettings read = AccessSettings::Load(store);
        const AccessSettings defaults;
        EXPECT_EQ(read.speedAssist, defaults.speedAssist) << c.name << " " << c.stored;
        EXPECT_EQ(read.musicLevel, defaults.musicLevel) << c.name << " " << c.stored;
        EXPECT_EQ(read.effectsLevel, defaults.effectsLevel) << c.name << " " << c.stored;
        EXPECT_FALSE(read.reducedMotion) << c.name << " " << c.stored;
    }
}

TEST(AccessSettings, SpeedChoicesWrapAndLevelsStayInRange) {
    EXPECT_EQ(NextSpeedAssist(100, 1), 60);
    EXPECT_EQ(NextSpeedAssist(60, -1), 100);
    EXPECT_EQ(NextSpeedAssist(75, 1), 90);
    EXPECT_EQ(NextSpeedAssist(33, 1), 60);  // an unknown value counts as no assist
    EXPECT_EQ(SteppedLevel(100, kLevelStep), 100);
    EXPECT_EQ(SteppedLevel(0, -kLevelStep), 0);
    EXPECT_FLOAT_EQ(LevelDecibels(100), 0.0f);
    EXPECT_FLOAT_EQ(LevelDecibels(0), -80.0f);
    EXPECT_LT(LevelDecibels(50), LevelDecibels(60));
}

TEST_F(ReplayTest, ASpeedAssistedRunIsSlowerAndReplaysToTheSameStateHash) {
    const std::vector<std::string> run = {"--autoplay", "--seconds", "40", "--seed", "3"};
    const nlohmann::json plain = Play(run);
    fs::remove_all(save());
    std::vector<std::string> assistedRun = run;
    assistedRun.insert(assistedRun.end(), {"--speed-assist", "75"});
    const nlohmann::json assisted = Play(assistedRun);
    ASSERT_TRUE(plain.is_object() && assisted.is_object());
    EXPECT_EQ(plain["assists"], nlohmann::json::array());
    EXPECT_EQ(assisted["assists"], nlohmann::json::array({"speed_assist_75"}));
    // The same time at three quarters of the speed covers clearly less road.
    EXPECT_LT(assisted["stat_distance_run"].get<int>(), plain["stat_distance_run"].get<int>() * 85 / 100);

    const std::vector<fs::path> files = Replays();
    ASSERT_EQ(files.size(), 1u);
    ReplayData replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(files[0], replay, error)) << error;
    EXPECT_EQ(replay.header["assists"], nlohmann::json::array({"speed_assist_75"}));
    const test::Finished replayed = Run({"--headless", "--replay", files[0].string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const nlohmann::json again = nlohmann::json::parse(replayed.out, nullptr, false);
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["state_hash"], assisted["state_hash"]);
    EXPECT_EQ(again["stat_distance_run"], assisted["stat_distance_run"]);
}

// Colour is drawing only: a run in a colour-blind palette is the same run, its replay carries
// the palette and re-simulates to the same state.
TEST_F(ReplayTest, APaletteLeavesTheRunAsItIsAndItsReplayCarriesIt) {
    const std::vector<std::string> run = {"--autoplay", "--seconds", "30", "--seed", "4"};
    const nlohmann::json plain = Play(run);
    fs::remove_all(save());
    {
        fs::create_directories(save());
        Log log;
        Store store(fs::path(save()) / Store::kFileName, log);
        AccessSettings settings;
        settings.palette = ColourPalette::Tritanopia;
        settings.Save(store);
        store.Flush();
    }
    const nlohmann::json coloured = Play(run);
    ASSERT_TRUE(plain.is_object() && coloured.is_object());
    EXPECT_EQ(coloured["state_hash"], plain["state_hash"]);

    const std::vector<fs::path> files = Replays();
    ASSERT_EQ(files.size(), 1u);
    ReplayData replay;
    std::string error;
    ASSERT_TRUE(ReadReplayFile(files[0], replay, error)) << error;
    EXPECT_EQ(replay.header["store"][std::string(key::kAccessPalette)], static_cast<int>(ColourPalette::Tritanopia))
        << replay.header["store"].dump();
    const test::Finished replayed = Run({"--headless", "--replay", files[0].string()});
    ASSERT_EQ(replayed.exitCode, 0) << replayed.err;
    const nlohmann::json again = nlohmann::json::parse(replayed.out, nullptr, false);
    ASSERT_TRUE(again.is_object());
    EXPECT_EQ(again["state_hash"], coloured["state_hash"]);
}

TEST_F(ReplayTest, AssistedAndUnassistedEntriesKeepTheirMarksAsTheTableShifts) {
    const std::vector<std::string> lose = {"--autoplay", "--runs", "1", "--lose-after", "20", "--seed", "2"};
    std::vector<std::string> assisted = lose;
    assisted.insert(assisted.end(), {"--speed-assist", "60"});
    const nlohmann::json first = Play(assisted);
    ASSERT_TRUE(first.is_object());
    ASSERT_EQ(first["top_scores"].size(), 1u);
    EXPECT_TRUE(first["top_scores"][0]["assisted"].get<bool>());

    // The setting was saved: the next session is assisted without the option, until it is put back.
    std::vector<std::string> plain = lose;
    plain.insert(plain.end(), {"--speed-assist", "100"});
    const nlohmann::json second = Play(plain);
    ASSERT_TRUE(second.is_object());
    EXPECT_EQ(second["assists"], nlohmann::json::array());
    ASSERT_EQ(second["top_scores"].size(), 2u);
    const int assistedScore = first["top_scores"][0]["score"].get<int>();
    int marked = 0;
    for (const nlohmann::json& entry : second["top_scores"]) {
        const bool isAssisted = entry["assisted"].get<bool>();
        marked += isAssisted ? 1 : 0;
        if (isAssisted) {
            EXPECT_EQ(entry["score"].get<int>(), assistedScore);
        }
    }
    EXPECT_EQ(marked, 1) << second["top_scores"].dump();
}

}  // namespace
}  // namespace qv
