/*
 * Builds a complete run in a private World and drives it in fixed steps of 1/60 s, so that tests
 * can act on the runner and read the result at a known moment. Build creates the track, then the
 * HUD objects, then the runner, and keeps plain pointers to the parts tests use. StartRunning then
 * passes the frames until the runner moves, and the turn helpers lay a junction in its path. Store
 * values go in before Build, the jump animator between Build and the first frame, and turns come
 * after StartRunning.
 */
#pragma once
// A small run scene for the runner's tests: a track generator with one
// straight template, the runner with its model, sounds and swipe detector,
// and, when a test asks, the HUD's countdown, power-ups, score and tutorial.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/animator_names.h"
#include "common/play_score.h"
#include "common/player_model.h"
#include "common/tags.h"
#include "pickups/power_ups_handler.h"
#include "platform/animator_component.h"
#include "platform/store.h"
#include "platform/world.h"
#include "runner/data_holder.h"
#include "runner/input_manager.h"
#include "runner/player_movement.h"
#include "runner/player_sounds.h"
#include "runner/tutorial_ui.h"
#include "screens/basic_gameplay_ui.h"
#include "track/chunk_info.h"
#include "track/chunk_spawn_test.h"

namespace qv::testing {

// The defaults give the barest scene. Tests fill this with designated initializers, which must
// follow the declaration order, so moving a field breaks their calls.
struct RunnerSceneOptions {
    bool hud = false;         // BasicGameplayUI with a countdown text
    bool powerUps = false;    // PowerUpsHandler on the runner
    bool playScore = false;
    int tutorialSteps = -1;   // -1: no tutorial in the scene
    int lifeIcons = 0;
};

// Call Build once per scene: it adds to the templates and to icons without clearing them. The
// "Turn" template keeps a pointer to this object, so a built scene must not be copied or moved.
class RunnerScene {
public:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kLane = 2.5f;
    static constexpr float kChunkLength = 10;

    World world{1};
    // The world owns the object behind this and the pointers below. They are null until Build, and
    // must not be followed after a scene change has removed the run.
    PlayerMovement* runner = nullptr;
    ChunkSpawnTest* track = nullptr;
    TutorialUI* tutorial = nullptr;
    PowerUpsHandler* powerUps = nullptr;
    PlayScore* score = nullptr;
    GameObject* countdown = nullptr;
    std::vector<RawImage*> icons;

    // Builds the scene; the store must hold what creation reads before this.
    void Build(const RunnerSceneOptions& options = {}) {
        // Templates come first because the generator knows its chunks only by name.
        AddTemplates();
        GameObject& trackObject = world.CreateObject("Track");
        world.Create(Template{"TrackGenerator", [](GameObject& root) {
                         auto& generator = root.AddComponent<ChunkSpawnTest>();
                         // Only "Straight" is offered to the generator, so the track lays no turns
                         // by itself and each junction in a test is one the test created.
                         generator.levelSets = {ChunkPools{{"Straight"}, {}}};
                     }},
                     {}, Quat::Identity(), &trackObject);
        track = ChunkSpawnTest::instance(world).get();

        // The root is created even when no option asks for anything on it. It has to precede the
        // runner, whose builder copies the icons collected here.
        world.Create(Template{"Hud", [&](GameObject& root) {
                         if (options.hud) {
                             auto& hud = root.AddComponent<BasicGameplayUI>();
                             GameObject& text = root.world().CreateObject("CountDown", &root);
                             text.AddComponent<Text>();
                             hud.countDownText = &text;
                         }
                         if (options.playScore) root.AddComponent<PlayScore>();
                         for (int i = 0; i < options.lifeIcons; ++i) {
                             GameObject& icon = root.world().CreateObject("Life" + std::to_string(i), &root);
                             icons.push_back(&icon.AddComponent<RawImage>());
                             // Same name as liveImage below, so the icons start out as full lives.
                             icons.back()->texture = "heart";
                         }
                         // Zero still creates the panel, with no steps in it; only a negative
                         // count leaves the tutorial out.
                         if (options.tutorialSteps >= 0) {
                             GameObject& panel = root.world().CreateObject("Tutorial", &root);
                             GameObject& text = root.world().CreateObject("Text", &panel);
                             text.AddComponent<Text>();
                             auto& tut = panel.AddComponent<TutorialUI>();
                             for (int i = 0; i < options.tutorialSteps; ++i) {
                                 GameObject& graphic = root.world().CreateObject("Step" + std::to_string(i), &panel);
                                 tut.steps.push_back({"step " + std::to_string(i), &graphic, {}});
                             }
                         }
                     }},
                     {}, Quat::Identity());
        // The path repeats the names given to the root and the text above; renaming either one
        // breaks the lookup.
        if (options.hud) countdown = world.FindByPath("Hud/CountDown");
        tutorial = TutorialUI::instance(world).get();

        world.Create(Template{"Runner", [&](GameObject& root) {
                         root.SetTag(tag::kPlayer);
                         root.AddComponent<Rigidbody>();
                         root.AddComponent<CapsuleCollider>();
                         root.AddComponent<AudioSource>();
                         root.AddComponent<PlayerSounds>();
                         root.AddComponent<InputManager>();
                         auto& model = root.AddComponent<PlayerModel>();
                         // One model for each character from 0 to 3, with speed multipliers 1.0,
                         // 1.1, 1.2 and 1.3, so a character's speed can be told from another's.
                         for (int i = 0; i < 4; ++i) {
                             GameObject& character = root.world().CreateObject("Model" + std::to_string(i), &root);
                             character.AddComponent<DataHolder>().characterData.speedMulti = 1.0f + 0.1f * i;
                             model.models.push_back(&character);
                         }
                         if (options.powerUps) root.AddComponent<PowerUpsHandler>();
                         auto& movement = root.AddComponent<PlayerMovement>();
                         movement.inputMode = true;
                         movement.laneSize = kLane;
                         movement.laneSwapSpeed = 25;  // a lane change takes 0.2 s
                         movement.minSpeed = 14;
                         movement.maxSpeed = 30;
                         movement.speedUpRate = 0.05f;
                         movement.liveImage = "heart";
                         movement.deathImage = "skull";
                         // Keeps the order of creation, so lives[0] is "Life0", the last heart to
                         // go.
                         for (RawImage* icon : icons) movement.lives.push_back(icon);
                     }},
                     {}, Quat::Identity());
        runner = PlayerMovement::instance(world).get();
        powerUps = runner->GetComponent<PowerUpsHandler>();
        score = world.FindComponent<PlayScore>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    // Rounds to the nearest whole frame: 0.7 s is 42 frames, even if the division comes out
    // slightly below 42. Without the 0.5 the cast could drop a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
    // Runs frames until the condition holds or the time is up; true when it held.
    template <class Condition>
    bool RunUntil(Condition condition, double maxSeconds) {
        // The condition is tested before each frame, so one that already holds costs no frame, and
        // once more after the last.
        for (double t = 0; t < maxSeconds; t += kFrame) {
            if (condition()) return true;
            world.Frame(kFrame);
        }
        return condition();
    }

    // Frames up to the end of the start delay and (without a HUD) the countdown.
    void StartRunning() {
        // A failure here leaves only this function; the calling test carries on with a runner that
        // does not move.
        ASSERT_TRUE(RunUntil([&] { return runner->move; }, 5.0));
    }

    // Returned by value, so a test can keep it as a snapshot while the runner moves on.
    Vec3 position() const { return runner->transform().position(); }

    // The character's animator, reduced to a jump of 0.8 s and the way back to
    // running; call it before the first frame, when the runner looks for it.
    void GiveTheCharacterAJump() {
        AnimatorController controller;
        controller.AddState(0, AnimatorState(anim::state::kFastRun));
        controller.AddState(0, AnimatorState(anim::state::kJump, 0.8f).PlayedOnce());
        controller.AddTrigger(anim::trigger::kJump);
        controller.AddTrigger(anim::trigger::kStartMoving);
        controller.AddTransition(0, AnimatorTransition(anim::state::kFastRun, anim::state::kJump)
                                        .When(AnimatorCondition::Trigger(anim::trigger::kJump)));
        // No trigger leads back to running; the jump ends through its exit time alone.
        controller.AddTransition(
            0, AnimatorTransition(anim::state::kJump, anim::state::kFastRun).AfterExitTime(1.0f).WithDuration(0.1f));
        // Only the first model gets the animator, so a test that selects another character has no
        // jump from this.
        runner->gameObject().Find("Model0")->AddComponent<Animator>().SetController(controller);
    }

    // Lays a turning chunk with its zone a few units ahead of the runner, lets
    // the runner run into the zone, and returns the chunk once a turn is armed.
    ChunkInfo* RunIntoTurnZone(std::string_view zoneTag = tag::kTurnZone) {
        // Turn zones arm only 0.6 s after the previous turn began.
        Seconds(0.7);
        Vec3 ahead = position() + PlayerMovement::DirectionOf(runner->heading()) * 3.0f;
        // Puts the junction on the road, whatever height the runner is at.
        ahead.y = 0;
        // Must be set before Create, because the "Turn" template reads it while building the zone.
        zoneTag_ = zoneTag;
        // Taking the runner's rotation keeps the exits to its left and right on any heading. At
        // heading 90 the left exit's local (-5, 0, 5) lies at (5, 0, 5) from the chunk.
        GameObject& chunk = world.Create("Turn", ahead, runner->transform().rotation());
        bool armed = RunUntil([&] { return runner->canLeftTurn || runner->canRightTurn; }, 2.0);
        // An ASSERT cannot be used in a function that returns a value, so the chunk is returned
        // even when no turn was armed.
        EXPECT_TRUE(armed) << "the runner never armed a turn";
        return chunk.GetComponent<ChunkInfo>();
    }

    // A full turn: into a zone, swipe, and on until the turn has ended.
    ChunkInfo* TurnAtNextZone(bool left) {
        ChunkInfo* chunk = RunIntoTurnZone();
        if (left)
            runner->leftInput();
        else
            runner->rightInput();
        // 30 frames for the turn to finish. Nothing is checked here, so callers assert the heading
        // themselves.
        Seconds(0.5);
        return chunk;
    }

private:
    void AddTemplates() {
        world.templates().Add({"Straight", [](GameObject& root) {
                                   GameObject& end = root.world().CreateObject("End", &root);
                                   end.transform().SetLocalPosition({0, 0, kChunkLength});
                                   root.AddComponent<ChunkInfo>().chunkEnd = &end;
                               }});
        // Captures the scene rather than the tag, so each chunk gets the tag that is current when
        // it is built.
        world.templates().Add({"Turn", [this](GameObject& root) {
                                   // chunkEnd is deliberately not set: the test of a random side
                                   // needs a junction whose exit is still open.
                                   auto& info = root.AddComponent<ChunkInfo>();
                                   info.turningChunk = true;
                                   GameObject& left = root.world().CreateObject("LeftExit", &root);
                                   left.transform().SetLocalPosition({-5, 0, 5});
                                   left.transform().SetLocalEulerAngles({0, -90, 0});
                                   GameObject& right = root.world().CreateObject("RightExit", &root);
                                   right.transform().SetLocalPosition({5, 0, 5});
                                   right.transform().SetLocalEulerAngles({0, 90, 0});
                                   info.leftChunkEnd = &left;
                                   info.rightChunkEnd = &right;
                                   GameObject& zone = root.world().CreateObject("Zone", &root);
                                   zone.SetTag(zoneTag_);
                                   auto& box = zone.AddComponent<BoxCollider>();
                                   // Spans 6 units to each side, well past a lane offset of 2.5,
                                   // and heights from -1 to 3. Being 1 deep, it starts 2.5 units
                                   // ahead of a runner whose chunk is laid 3 ahead.
                                   box.size = {12, 4, 1};
                                   box.center = {0, 1, 0};
                               }});
    }

    // Keeps the tag of the last RunIntoTurnZone call, which also applies to "Turn" chunks a test
    // creates directly afterwards. As a view, it needs a tag text that outlives the scene.
    std::string_view zoneTag_ = tag::kTurnZone;
};

}  // namespace qv::testing
