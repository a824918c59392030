// Remapped controls: every action bound to a new key and to a gamepad button acts in a run and
// its old key does not; a clash is resolved as the player chose; the bindings survive a restart.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "common/access/key_bindings.h"
#include "common/saved_keys.h"
#include "content/home/controls_panel.h"
#include "content/home/home_scene.h"
#include "content/scenes/scenes.h"
#include "platform/store.h"
#include "platform/world.h"
#include "progress/ui_manager.h"
#include "runner/input_manager.h"
#include "runner/player_movement.h"
#include "screens/pause_and_scenes.h"
#include "services/install_services.h"

namespace qv {
namespace {

// Plays the real game in fresh worlds and judges key bindings by what a press changes, not by
// reading tables. BoundRun saves its bindings in the store before loading the run scene, then
// counts gestures through listeners on the runner's InputManager. kCases pairs an action with new
// inputs and a function that observes its effect, so one test body serves them all. The storage
// tests need only a World and its store. ControlsScene opens the controls pop-up in the home scene
// and reads back what the panel saved.
constexpr double kFrame = 1.0 / 60;

class BoundRun {
public:
    // A run past its countdown with stock of every power-up, the bindings set before its build.
    explicit BoundRun(const std::function<void(KeyBindings&)>& bind = {}) {
        SetUpGame(world);
        InstallServices(world, {});
        Store& store = world.store();
        store.SetInt(key::kTutorial, 1);
        // The spending cases need something to spend: with no stock a press would leave the count
        // as it was, and the binding would look dead.
        for (std::string_view stock : {key::kShield, key::kJetPack, key::kMagnet}) store.SetInt(stock, 5);
        KeyBindings bindings = KeyBindings::Load(store);
        // An empty std::function throws when called, so a run without a bind function skips this
        // and saves the bindings as loaded.
        if (bind) bind(bindings);
        bindings.Save(store);
        world.LoadSceneNow(kGamePlayScene);
        Seconds(3.6);
        // The runner exists only once the scene is loaded. The listeners are added after the
        // countdown, so the counters start from zero there. They capture this, so a BoundRun must
        // not be copied or moved.
        InputManager* detector = PlayerMovement::instance(world)->GetComponent<InputManager>();
        detector->onSwipeLeft.AddListener([this] { ++swipes[0]; });
        detector->onSwipeRight.AddListener([this] { ++swipes[1]; });
        detector->onSwipeUp.AddListener([this] { ++swipes[2]; });
        detector->onSwipeDown.AddListener([this] { ++swipes[3]; });
        detector->onTap.AddListener([this] { ++swipes[4]; });
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so a quotient that falls just under a whole
        // number does not lose one: 3.6 s gives 216 frames.
        for (int i = 0; i < static_cast<int>(s / kFrame + 0.5); ++i) world.Frame(kFrame);
    }
    // The key stays down for one full frame and its release gets a frame of its own, so the action
    // has been handled when the caller looks again.
    void Tap(const std::string& key) {
        world.input().PressKey(key);
        world.Frame(kFrame);
        world.input().ReleaseKey(key);
        world.Frame(kFrame);
    }

    World world{1};
    // Counts of left, right, up, down and tap, in that order; the observers in kCases rely on
    // these indexes.
    int swipes[5] = {};
};

// What an action does that a test can count; compared before and after a key.
struct ActionCase {
    Action action;
    const char* newKey;
    const char* newPad;
    // Only a difference between two readings matters, not its sign or size. A stock going from 5
    // to 4 reads as -5 and then -4.
    std::function<int(BoundRun&)> observe;
};

// The pointer to member lets one function read whichever of the three power-up counts a case
// names.
int Stock(BoundRun& run, int UIManager::*count) { return UIManager::UIInstance(run.world).get()->*count; }

const ActionCase kCases[] = {
    {Action::LaneLeft, "j", "pad_x", [](BoundRun& r) { return r.swipes[0]; }},
    {Action::LaneRight, "l", "pad_y", [](BoundRun& r) { return r.swipes[1]; }},
    {Action::Jump, "i", "pad_a", [](BoundRun& r) { return r.swipes[2]; }},
    {Action::Slide, "k", "pad_b", [](BoundRun& r) { return r.swipes[3]; }},
    {Action::Tap, "return", "pad_leftstick", [](BoundRun& r) { return r.swipes[4]; }},
    {Action::SpendShield, "z", "pad_dpleft", [](BoundRun& r) { return -Stock(r, &UIManager::intShield); }},
    {Action::SpendHover, "x", "pad_dpright", [](BoundRun& r) { return -Stock(r, &UIManager::intJetPack); }},
    {Action::SpendMagnet, "c", "pad_dpup", [](BoundRun& r) { return -Stock(r, &UIManager::intMagnet); }},
    {Action::Pause, "p", "pad_back", [](BoundRun& r) { return PauseAndScenes::instance(r.world)->paused() ? 1 : 0; }},
    {Action::Steering, "v", "pad_start",
     [](BoundRun& r) { return PlayerMovement::instance(r.world)->inputMode ? 0 : 1; }},
};

// The old binding that must no longer act: the first default key, or for Pause (whose Escape
// always pauses, as the menus' back key) its default gamepad button.
std::string OldBinding(Action action) {
    const ActionInfo& info = InfoOf(action);
    return std::string(action == Action::Pause ? info.defaults[kPadSlot] : info.defaults[0]);
}

TEST(KeyBindings, EveryActionActsOnItsNewKeyAndPadButtonAndNotOnItsOldKey) {
    // Each case builds four worlds, one per press. Actions such as Pause change the state of the
    // run, so a second press in the same world would start from somewhere else.
    for (const ActionCase& c : kCases) {
        SCOPED_TRACE(std::string(InfoOf(c.action).id));
        const auto rebind = [&c](KeyBindings& b) {
            // The new pad button may be another action's default: that one gives it up.
            if (const auto holder = b.HolderOf(c.newPad, c.action, kPadSlot)) b.Set(holder->action, holder->slot, "");
            // The same for the key: a former holder left in place would share it, and the press
            // would no longer test one action alone.
            if (const auto holder = b.HolderOf(c.newKey, c.action, 0)) b.Set(holder->action, holder->slot, "");
            b.Set(c.action, 0, c.newKey);
            // Clearing the second key slot leaves the new key as the action's only keyboard
            // binding; Jump, for one, would otherwise still answer to its default "w".
            b.Set(c.action, 1, "");
            b.Set(c.action, kPadSlot, c.newPad);
        };
        {
            // The inner scope ends this world before the rebound ones are built.
            BoundRun plain;
            const int before = c.observe(plain);
            plain.Tap(OldBinding(c.action));
            // This gives the last check its meaning: "no longer acts" would also hold for a key
            // that never did anything.
            EXPECT_NE(c.observe(plain), before) << "the default binding acts before the change";
        }
        for (const char* pressed : {c.newKey, c.newPad}) {
            BoundRun run(rebind);
            const int before = c.observe(run);
            run.Tap(pressed);
            EXPECT_NE(c.observe(run), before) << pressed << " acts";
        }
        BoundRun run(rebind);
        const int before = c.observe(run);
        run.Tap(OldBinding(c.action));
        EXPECT_EQ(c.observe(run), before) << OldBinding(c.action) << " no longer acts";
    }
}

TEST(KeyBindings, TheySurviveARestartAndResetPutsBackTheDefaults) {
    // The process id keeps test runs going on at the same time out of each other's folder; the
    // removal below clears what an earlier process with the same id may have left.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("quorvane-bindings-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        World world(1);
        world.OpenStore(dir / Store::kFileName);
        KeyBindings bindings = KeyBindings::Load(world.store());
        bindings.Set(Action::Jump, 0, "i");
        bindings.Set(Action::Jump, kPadSlot, "pad_y");
        bindings.Set(Action::Slide, 1, "");
        bindings.Save(world.store());
        // The second world reads the file from disk, so the values have to be written out before
        // this one ends.
        world.store().Flush();
    }
    {
        World world(1);
        world.OpenStore(dir / Store::kFileName);
        const KeyBindings read = KeyBindings::Load(world.store());
        EXPECT_EQ(read.Get(Action::Jump, 0), "i");
        // Slot 1 of Jump was not touched, so its default comes back beside the two changed slots.
        EXPECT_EQ(read.Get(Action::Jump, 1), "w");
        EXPECT_EQ(read.Get(Action::Jump, kPadSlot), "pad_y");
        EXPECT_EQ(read.Get(Action::Slide, 1), "") << "a cleared slot stays cleared";
        ApplyKeyBindings(world);
        bool jumpOnI = false;
        // One match is enough: the or-assignment keeps an earlier hit while the loop goes on
        // through the other bindings.
        for (const KeyBinding& b : world.input().keyBindings()) jumpOnI |= b.key == "i" && b.button == button::kUp;
        EXPECT_TRUE(jumpOnI);
        // Defaults are stored as absent keys, so saving them must also remove the entries written
        // by the first world.
        KeyBindings::Defaults().Save(world.store());
        for (const ActionInfo& info : Actions())
            for (int slot = 0; slot < kSlotCount; ++slot)
                EXPECT_FALSE(world.store().HasKey(BindingKey(info.action, slot)));
    }
    // Both worlds are gone by now, and the checks above are EXPECTs, which do not return early, so
    // a failed one still reaches this cleanup.
    std::filesystem::remove_all(dir);
}

TEST(KeyBindings, AStoredKeyInTheWrongKindOfSlotReadsAsTheDefault) {
    World world(1);
    world.store().SetString(BindingKey(Action::Jump, 0), "pad_a");
    world.store().SetString(BindingKey(Action::Jump, kPadSlot), "j");
    // The cancel key is refused as a binding as well, even though it is a keyboard key in a
    // keyboard slot.
    world.store().SetString(BindingKey(Action::Slide, 0), std::string(kCancelKey));
    const KeyBindings read = KeyBindings::Load(world.store());
    EXPECT_EQ(read.Get(Action::Jump, 0), "up");
    EXPECT_EQ(read.Get(Action::Jump, kPadSlot), "pad_dpup");
    EXPECT_EQ(read.Get(Action::Slide, 0), "down");
}

// The controls pop-up of the home scene, open, in a world of its own.
class ControlsScene {
public:
    ControlsScene() {
        SetUpGame(world);
        InstallServices(world, {});
        world.LoadSceneNow(kHomeScene);
        Frames(2);
        Tap("escape");  // past the splash, as a player is
        Frames(240);
        GameObject* settings = world.FindByPath(home_path::kPanels + "/SettingsPanel");
        // An object is active in the hierarchy only when its parents are, so each level is
        // switched on from the outside in.
        settings->SetActive(true);
        GameObject* accessibility = settings->Find("AccessibilityPanel");
        accessibility->SetActive(true);
        accessibility->Find("ControlsPanel")->SetActive(true);
        Frames(1);
        panel = world.FindComponent<ControlsPanel>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Frame(kFrame);
    }
    void Tap(const std::string& key) {
        world.input().PressKey(key);
        Frames(1);
        world.input().ReleaseKey(key);
        Frames(1);
    }
    // Loads from the store at each call, so a test sees what the panel has saved and not what it
    // merely holds in memory.
    KeyBindings Bindings() { return KeyBindings::Load(world.store()); }

    World world{1};
    ControlsPanel* panel = nullptr;
};

TEST(ControlsPanel, AClashIsResolvedAsChosenAndEscapeCancelsACapture) {
    const struct {
        const char* name;
        bool keepNew;
    } cases[] = {{"the new action keeps the key", true}, {"the old action keeps it", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ControlsScene scene;
        ASSERT_NE(scene.panel, nullptr);
        scene.panel->StartCapture(Action::LaneLeft, 0);
        scene.Frames(1);
        scene.Tap("w");  // Jump's second key
        // KeepNew and KeepOld answer a shown clash, so the test stops here if there is none.
        ASSERT_TRUE(scene.panel->clashShown());
        if (c.keepNew) scene.panel->KeepNew();
        else scene.panel->KeepOld();
        scene.Frames(1);
        const KeyBindings bound = scene.Bindings();
        EXPECT_FALSE(scene.panel->capturing());
        // With the new action kept, LaneLeft goes from "left" to "w" and Jump's second slot is
        // emptied; otherwise both stay as they were.
        EXPECT_EQ(bound.Get(Action::LaneLeft, 0), c.keepNew ? "w" : "left");
        EXPECT_EQ(bound.Get(Action::Jump, 1), c.keepNew ? "" : "w");
    }

    ControlsScene scene;
    scene.panel->StartCapture(Action::Jump, 0);
    scene.Frames(1);
    // The first Escape is taken by the capture and the second by the pop-up, so the two presses
    // are checked apart.
    scene.Tap("escape");
    EXPECT_FALSE(scene.panel->capturing());
    EXPECT_EQ(scene.Bindings().Get(Action::Jump, 0), "up");
    EXPECT_TRUE(scene.panel->gameObject().activeInHierarchy()) << "Escape cancels the capture, not the pop-up";
    scene.Tap("escape");
    EXPECT_FALSE(scene.panel->gameObject().activeInHierarchy()) << "a second Escape closes it";

    // A gamepad slot takes only a gamepad button; a key pressed meanwhile is passed over.
    ControlsScene pad;
    pad.panel->StartCapture(Action::Slide, kPadSlot);
    pad.Frames(1);
    pad.Tap("q");
    EXPECT_TRUE(pad.panel->capturing());
    pad.Tap("pad_leftstick");
    EXPECT_FALSE(pad.panel->capturing());
    EXPECT_EQ(pad.Bindings().Get(Action::Slide, kPadSlot), "pad_leftstick");
}

}  // namespace
}  // namespace qv
