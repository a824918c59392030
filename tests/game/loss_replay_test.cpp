// "Why did I lose?" on the game's own run scene: what the flight recorder holds after an
// autopilot run that loses, the view the game-over panel opens and closes, and that recording
// leaves the run's state untouched.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/autopilot.h"
#include "common/saved_keys.h"
#include "common/tags.h"
#include "content/scenes/scenes.h"
#include "content/screens/loss_replay_view.h"
#include "content/screens/run_screens.h"
#include "platform/state_hash.h"
#include "platform/store.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "runner/gesture.h"
#include "runner/input_manager.h"
#include "runner/player_movement.h"
#include "screens/loss_replay_ui.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

// Sits on the runner and writes down every enemy or building it touches, and when.
class Witness : public Behaviour {
public:
    struct Contact {
        std::uintptr_t collider;
        double at;
    };
    std::vector<Contact> contacts;
    void OnTriggerEnter(Collider& other) override {
        if (other.gameObject().CompareTag(tag::kEnemy) || other.gameObject().CompareTag(tag::kBuilding))
            contacts.push_back({reinterpret_cast<std::uintptr_t>(&other), world().time().time()});
    }
};

struct Pressed {
    Gesture gesture;
    double at;
};

// A run scene with the recorder on (as in a window) or off (as headless), an autopilot that
// stops dodging after a few seconds and says no to the revive.
struct LosingRun {
    World world{3};
    Autopilot autopilot;

    explicit LosingRun(bool recording, bool watchLoss = false) {
        SetUpGame(world);
        world.store().SetInt(key::kTutorial, 1);
        if (recording) world.flightRecorder().Enable();
        world.LoadSceneNow(kGamePlayScene);
        autopilot.Attach(world, 3);
        autopilot.SetLoop({6, ReviveChoice::None, watchLoss});
    }
    void Frame() {
        autopilot.Think();
        world.Frame(kFrame);
    }
    // Plays until the predicate holds (false when a minute of game time went by first).
    template <class Until>
    bool PlayUntil(Until until) {
        for (int i = 0; i < 60 * 60 * 3; ++i) {
            if (until()) return true;
            Frame();
        }
        return until();
    }
    bool Shown(const char* path) {
        GameObject* object = world.FindByPath(path);
        return object && object->activeInHierarchy();
    }
};

TEST(LossReplay, AnAutopilotRunThatLosesLeavesFiveSecondsOfFilmEndingOnWhatTheRunnerMet) {
    LosingRun run(true);
    ASSERT_TRUE(run.PlayUntil([&] { return PlayerMovement::instance(run.world).get() != nullptr; }));
    GameObject& runner = PlayerMovement::instance(run.world)->gameObject();
    Witness& witness = runner.AddComponent<Witness>();
    std::vector<Pressed> pressed;
    auto* input = runner.GetComponent<InputManager>();
    ASSERT_NE(input, nullptr);
    World& world = run.world;
    const std::pair<InputEvent InputManager::*, Gesture> kEvents[] = {
        {&InputManager::onSwipeLeft, Gesture::Left}, {&InputManager::onSwipeRight, Gesture::Right},
        {&InputManager::onSwipeUp, Gesture::Up},     {&InputManager::onSwipeDown, Gesture::Down},
        {&InputManager::onTap, Gesture::Tap}};
    for (const auto& [event, gesture] : kEvents)
        (input->*event).AddListener([&, gesture = gesture] { pressed.push_back({gesture, world.time().time()}); });

    FlightRecorder& recorder = world.flightRecorder();
    ASSERT_TRUE(run.PlayUntil([&] { return recorder.hasFilm(); })) << "the autopilot never lost";
    const double hitAt = world.time().time();
    EXPECT_LE(world.store().GetInt(key::kLives), 0) << "the film is of the last life";
    EXPECT_NEAR(recorder.filmSeconds(), FlightRecorder::kFilmSeconds, 2 * kFrame);

    // The hit frame marks one of the colliders the runner touched at that moment.
    FilmPicture hit;
    recorder.Picture(0, hit);
    ASSERT_GE(hit.volumes.size(), 2u);
    EXPECT_EQ(hit.volumes[0].role, FilmVolume::Role::Followed);
    const FilmVolume* met = nullptr;
    for (const FilmVolume& v : hit.volumes)
        if (v.hit) met = &v;
    ASSERT_NE(met, nullptr);
    bool touchedThen = false;
    for (const Witness::Contact& c : witness.contacts) touchedThen |= c.collider == met->id && c.at == hitAt;
    EXPECT_TRUE(touchedThen) << "the marked collider is not one the runner met at the hit";
    EXPECT_LT(Distance(met->placement.center, hit.volumes[0].placement.center), 6.0f);
    EXPECT_GT(hit.meshes.size(), 50u) << "the road, the runner and the city were recorded";

    // Every gesture of the film's seconds appears at its own frame; the autopilot pressed some.
    std::vector<Pressed> expected;
    for (const Pressed& p : pressed)
        if (p.at < hitAt && hitAt - p.at <= recorder.filmSeconds() + 1e-9) expected.push_back(p);
    const std::vector<FilmGesture> recorded = FilmGestures(recorder);
    ASSERT_EQ(recorded.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(recorded[i].gesture, expected[i].gesture) << i;
        EXPECT_NEAR(recorded[i].secondsBeforeHit, hitAt - expected[i].at, 1e-9) << i;
    }
}

TEST(LossReplay, TheButtonOpensTheFilmSlowedToAQuarterAndCloseOrEscapeReturnToTheSamePanel) {
    for (const bool recording : {true, false}) {
        SCOPED_TRACE(recording ? "recording" : "not recording");
        LosingRun run(recording);
        ASSERT_TRUE(run.PlayUntil([&] { return run.Shown(kGameOverPanelPath); }));
        run.world.Frame(kFrame);
        LossReplayUI& ui = *LossReplayUI::instance(run.world);
        const std::string score = run.world.FindByPath("RunScreens/GameOverPanel/Box/Score")->GetComponent<Text>()->text;
        CanvasGroup* hud = run.world.FindByPath("HUD")->GetComponent<CanvasGroup>();
        ASSERT_NE(hud, nullptr);

        for (const bool byEscape : {false, true}) {
            run.world.FindByPath(kWhyButtonPath)->GetComponent<Button>()->Click();
            run.world.Frame(kFrame);
            ASSERT_TRUE(run.Shown(kLossReplayPath));
            EXPECT_FALSE(run.Shown(kGameOverPanelPath));
            EXPECT_EQ(hud->alpha, 0) << "the HUD stands aside";
            EXPECT_EQ(run.world.flightRecorder().showing(), recording);
            const std::string caption = run.world.FindByPath(kLossReplayCaptionPath)->GetComponent<Text>()->text;
            if (!recording) {
                EXPECT_EQ(caption, "Nothing was recorded of this run");
            }

            const double start = ui.secondsBeforeHit();
            for (int i = 0; i < 120; ++i) run.world.Frame(kFrame);
            if (recording) {
                EXPECT_NEAR(start - ui.secondsBeforeHit(), 2 * LossReplayUI::kSpeed, 0.02);
            }
            for (int i = 0; i < 60 * 20; ++i) run.world.Frame(kFrame);
            EXPECT_TRUE(ui.holding());
            EXPECT_EQ(run.world.FindByPath("RunScreens/LossReplay/Bottom/Ending")->GetComponent<CanvasGroup>()->alpha, 1);
            if (recording) {
                EXPECT_EQ(run.world.FindByPath(kLossReplayCaptionPath)->GetComponent<Text>()->text, "The hit  0.0 s");
                run.world.FindByPath(kLossReplayReplayButtonPath)->GetComponent<Button>()->Click();
                EXPECT_NEAR(ui.secondsBeforeHit(), run.world.flightRecorder().filmSeconds(), 1e-9);
            }

            const float timeScale = run.world.time().timeScale();
            if (byEscape)
                run.world.input().PressKey("escape");
            else
                run.world.FindByPath(kLossReplayCloseButtonPath)->GetComponent<Button>()->Click();
            run.world.Frame(kFrame);
            run.world.input().ReleaseKey("escape");
            EXPECT_FALSE(run.Shown(kLossReplayPath));
            EXPECT_TRUE(run.Shown(kGameOverPanelPath));
            EXPECT_FALSE(run.Shown(kPauseCanvasName)) << "Escape closed the view, it did not pause";
            EXPECT_EQ(run.world.time().timeScale(), timeScale);
            EXPECT_EQ(hud->alpha, 1);
            EXPECT_FALSE(run.world.flightRecorder().showing());
            EXPECT_EQ(run.world.FindByPath("RunScreens/GameOverPanel/Box/Score")->GetComponent<Text>()->text, score);
        }
    }
}

TEST(LossReplay, RecordingAndWatchingLeaveTheRunsStateAsItIsWithoutThem) {
    // The same session played with the recorder on and off, the autopilot watching the loss
    // replay at its game over and then playing again: one state all along. One world at a time:
    // the game's class-wide instances belong to the latest.
    auto play = [](bool recording, bool& watched) {
        std::vector<uint64_t> hashes;
        LosingRun run(recording, true);
        for (int i = 0; i < 60 * 80; ++i) {
            run.Frame();
            watched |= run.Shown(kLossReplayPath) && run.world.flightRecorder().showing() == recording;
            hashes.push_back(HashWorldState(run.world));
        }
        return hashes;
    };
    bool watchedRecorded = false, watchedPlain = false;
    const std::vector<uint64_t> recorded = play(true, watchedRecorded);
    const std::vector<uint64_t> plain = play(false, watchedPlain);
    EXPECT_TRUE(watchedRecorded && watchedPlain) << "the session never reached the loss replay";
    ASSERT_EQ(recorded.size(), plain.size());
    for (size_t i = 0; i < recorded.size(); ++i) ASSERT_EQ(recorded[i], plain[i]) << "frame " << i;
}

}  // namespace
}  // namespace qv
