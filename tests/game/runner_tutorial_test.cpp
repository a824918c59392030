// The first-run tutorial as the runner drives it, and its absence later.
#include "common/saved_keys.h"
#include "tests/game/runner_fixture.h"

namespace qv::testing {
namespace {

// Drives the tutorial through the runner's own inputs and reads its progress from the text and the
// step graphics. A first run must show a step, wait for the matching action and close once the run
// is lost, while a saved tutorial key keeps all of it hidden. The scenes are built with five
// steps, and time has to pass after the start before step 0 appears.
std::string Shown(const RunnerScene& scene) { return scene.tutorial->tutText()->text; }

// Returns the index of the active graphic, or -1 if there is none, and fails the calling test if
// two are active at once.
int ActiveGraphic(const RunnerScene& scene) {
    int active = -1;
    for (size_t i = 0; i < scene.tutorial->steps.size(); ++i)
        if (scene.tutorial->steps[i].currentStepGraphic->activeSelf()) {
            EXPECT_EQ(active, -1) << "two graphics shown";
            active = static_cast<int>(i);
        }
    return active;
}

TEST(Tutorial, AFirstRunWalksThroughTheStepsAsThePlayerActs) {
    RunnerScene scene;
    scene.Build({.tutorialSteps = 5});
    PlayerMovement& runner = *scene.runner;
    scene.StartRunning();
    EXPECT_EQ(Shown(scene), "");
    EXPECT_EQ(ActiveGraphic(scene), -1);

    scene.Seconds(1.05);
    EXPECT_EQ(Shown(scene), "step 0");
    EXPECT_EQ(ActiveGraphic(scene), 0);
    // The key is already set when step 0 appears, so a run abandoned halfway still counts as the
    // first.
    EXPECT_EQ(scene.world.store().GetInt(key::kTutorial), 1);

    // Only the action the step asks for moves it on.
    runner.upInput();
    runner.downInput();
    EXPECT_EQ(Shown(scene), "step 0");
    // Already in the left lane: the swipe still counts.
    runner.leftInput();
    EXPECT_EQ(Shown(scene), "step 1");
    runner.downInput();
    EXPECT_EQ(Shown(scene), "step 1");
    runner.upInput();
    EXPECT_EQ(Shown(scene), "step 2");
    runner.downInput();
    EXPECT_EQ(Shown(scene), "step 3");
    EXPECT_EQ(ActiveGraphic(scene), 3);
    scene.TurnAtNextZone(true);
    EXPECT_EQ(Shown(scene), "step 4");
    EXPECT_EQ(ActiveGraphic(scene), 4);

    // Step 4 stays until the run is lost.
    scene.Seconds(1);
    EXPECT_EQ(Shown(scene), "step 4");
    // With a single life left, the one hit below ends the run.
    scene.world.store().SetInt(key::kLives, 1);
    scene.Frames(1);  // the runner re-reads its lives every frame
    runner.HitEnemy();
    scene.Seconds(1.6);
    EXPECT_FALSE(scene.tutorial->gameObject().activeSelf());
    EXPECT_TRUE(scene.world.log().Contains("Tutorial Complete"));
}

TEST(Tutorial, InTiltModeLaneSwipesDoNotMoveItOn) {
    RunnerScene scene;
    scene.Build({.tutorialSteps = 5});
    scene.runner->inputMode = false;
    scene.StartRunning();
    scene.Seconds(1.05);
    scene.runner->rightInput();
    EXPECT_EQ(Shown(scene), "step 0");
    // activeStep runs one ahead of the step on screen: it is 1 while "step 0" shows.
    EXPECT_EQ(scene.tutorial->activeStep, 1);
}

TEST(Tutorial, ASecondRunShowsNoTutorial) {
    RunnerScene scene;
    scene.world.store().SetInt(key::kTutorial, 1);
    scene.Build({.tutorialSteps = 5});
    PlayerMovement& runner = *scene.runner;
    scene.StartRunning();
    // Longer than the 1.05 s after which a first run shows step 0, so an empty text is not just an
    // early look.
    scene.Seconds(1.5);
    runner.rightInput();
    runner.upInput();
    runner.downInput();
    scene.Seconds(0.5);
    EXPECT_EQ(Shown(scene), "");
    EXPECT_EQ(ActiveGraphic(scene), -1);
    EXPECT_EQ(scene.tutorial->activeStep, 0);
    // Here the object stays active and merely shows nothing, unlike after a completed tutorial,
    // which switches it off.
    EXPECT_TRUE(scene.tutorial->gameObject().activeSelf());
}

}  // namespace
}  // namespace qv::testing
