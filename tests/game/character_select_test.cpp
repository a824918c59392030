// Character selection: next and previous with wrap and their log lines, the saved choice, the
// home label and ability text, the layer rule of a new model, and the run using the choice.

#include <gtest/gtest.h>

#include <string>

#include "common/saved_keys.h"
#include "content/runner/character_models.h"
#include "content/screens/loading_canvas.h"
#include "home_fixture.h"
#include "platform/animator_component.h"
#include "platform/store.h"
#include "common/player_model.h"
#include "screens/character_select_ui.h"

namespace qv {
namespace {

using testing::HomeScene;
namespace hp = home_path;

// The four cases take both ends of the 0 to 3 range and one plain step each way. From 3, Next has
// nowhere higher to go and wraps to 0; from 0, Previous wraps to 3; 1 and 2 just move by one.
TEST(CharacterSelect, NextAndPreviousWrapSaveAndLog) {
    struct Case {
        int from;
        bool next;
        int to;
        const char* line;
    };
    const Case cases[] = {{3, true, 0, "0 on next"}, {0, false, 3, "3 on prev"}, {1, true, 2, "2 on next"},
                          {2, false, 1, "1 on prev"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        HomeScene scene;
        // The start number goes into the store before Load, because loading the home scene is what
        // reads the saved choice.
        scene.world.store().SetInt(key::kPlayerCharacter, c.from);
        scene.Load();
        scene.CloseSplash();
        scene.Press(hp::kBarButtons[4]);
        scene.Press(hp::kCharacterPanel + "/Content/" + (c.next ? "Next" : "Previous"));
        EXPECT_TRUE(scene.world.log().Contains(c.line));
        EXPECT_EQ(CharacterSelectUI::instance(scene.world)->_characterNumber, c.to);
        EXPECT_EQ(scene.world.store().GetInt(key::kPlayerCharacter), c.to) << "saved at once";
        // The name on the home panel and the ability on the character panel are separate labels,
        // so both are checked against the record of the new number.
        EXPECT_EQ(scene.TextOf(hp::kHomePanel + "/CharacterPanel_S/Name"), CharacterRecord(c.to).characterName);
        EXPECT_EQ(scene.TextOf(hp::kCharacterPanel + "/Content/Ability"), CharacterRecord(c.to).abilityText);
    }
}

TEST(CharacterSelect, AFirstLaunchSelectsAndSavesTheFirstCharacter) {
    HomeScene scene;
    scene.Load();
    // HasKey is asked as well as the value, since a read of 0 alone need not tell a saved 0 from a
    // key that was never written.
    EXPECT_TRUE(scene.world.store().HasKey(key::kPlayerCharacter));
    EXPECT_EQ(scene.world.store().GetInt(key::kPlayerCharacter), 0);
    EXPECT_EQ(scene.TextOf(hp::kHomePanel + "/CharacterPanel_S/Name"), CharacterRecord(0).characterName);
}

TEST(CharacterSelect, AStraySavedNumberShowsTheFirstCharacterAndIsCorrected) {
    // One number below the range, one just past the last character (3), and one far outside it.
    for (int saved : {-3, 4, 1000}) {
        SCOPED_TRACE(saved);
        HomeScene scene;
        scene.world.store().SetInt(key::kPlayerCharacter, saved);
        scene.Load();
        EXPECT_EQ(scene.TextOf(hp::kHomePanel + "/CharacterPanel_S/Name"), CharacterRecord(0).characterName);
        ASSERT_NE(CharacterSelectUI::instance(scene.world)->currentModel(), nullptr);
        EXPECT_EQ(scene.world.store().GetInt(key::kPlayerCharacter), 0) << "the corrected number is kept";
        EXPECT_EQ(CharacterSelectUI::instance(scene.world)->_characterNumber, 0);
        scene.CloseSplash();
        scene.Press(hp::kBarButtons[4]);
        // The label alone could look right while the selection still counted from the stray
        // number. Stepping from the corrected 0 has to give 1.
        scene.Press(hp::kCharacterPanel + "/Content/Next");
        EXPECT_EQ(scene.TextOf(hp::kHomePanel + "/CharacterPanel_S/Name"), CharacterRecord(1).characterName)
            << "next steps on from the character shown";
    }
}

// A selected model waits on kNewModelLayer and moves to kShownLayer when its animator is in
// "Idle". The test looks at the ordinary first model, then at one that is late to reach Idle, then
// at one that never does.
TEST(CharacterSelect, ANewModelReachesTheCameraLayerOnlyOnceItPlaysIdle) {
    HomeScene scene;
    scene.Load();
    CharacterSelectUI& select = *CharacterSelectUI::instance(scene.world);
    scene.Frames(1);
    GameObject* first = select.currentModel();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->layer(), CharacterSelectUI::kShownLayer);
    EXPECT_EQ(first->Find("Hips")->layer(), CharacterSelectUI::kShownLayer) << "its skinned mesh too";

    // A model whose animation starts elsewhere stays hidden until it gets to "Idle".
    scene.world.templates().Add({"SlowStarter", [](GameObject& root) {
                                     // Wave comes first and hands over to Idle at its exit time,
                                     // so this model must still be waiting after one frame and be
                                     // shown within the 40 that follow.
                                     AnimatorController c;
                                     c.AddState(0, AnimatorState("Wave", 0.5f));
                                     c.AddState(0, AnimatorState("Idle", 1.0f));
                                     c.AddTransition(0, AnimatorTransition("Wave", "Idle").AfterExitTime(1.0f));
                                     root.AddComponent<Animator>().SetController(c);
                                 }});
    // With no Idle state and no transition, this controller gives the model no way to the shown
    // layer.
    scene.world.templates().Add({"NeverIdle", [](GameObject& root) {
                                     AnimatorController c;
                                     c.AddState(0, AnimatorState("Wave", 0.5f));
                                     root.AddComponent<Animator>().SetController(c);
                                 }});
    // Entries 1 and 2 are pointed at the two templates before they are selected, as
    // SelectCharacter builds the model from the name it finds there. Entry 0 is already on show
    // and keeps its own model.
    select.characterDatas[1].characterModel = "SlowStarter";
    select.characterDatas[2].characterModel = "NeverIdle";
    select.SelectCharacter(1);
    scene.Frames(1);
    GameObject* slow = select.currentModel();
    ASSERT_NE(slow, nullptr);
    EXPECT_EQ(slow->name(), "SlowStarter");
    EXPECT_EQ(slow->layer(), CharacterSelectUI::kNewModelLayer);
    scene.Frames(40);
    EXPECT_EQ(slow->layer(), CharacterSelectUI::kShownLayer);
    // The holder must contain the new model alone; a replaced model left beside it would make this
    // 2.
    EXPECT_EQ(scene.At(hp::kCharacterHolder).childCount(), 1u) << "the old model went";

    select.SelectCharacter(2);
    // This wait is longer than the 41 frames the slow model was given, so a model shown merely
    // because time had passed would fail here.
    scene.Frames(60);
    EXPECT_EQ(select.currentModel()->layer(), CharacterSelectUI::kNewModelLayer);
}

// With is3D off, the choice is passed to the sprite's animator as the float "Character", and the
// 3D holder is switched off while the sprite stays active.
TEST(CharacterSelect, WithoutThe3DModelTheSpriteShowsTheNumber) {
    HomeScene scene;
    scene.Load();
    CharacterSelectUI& select = *CharacterSelectUI::instance(scene.world);
    GameObject& sprite = scene.world.CreateObject("Sprite");
    auto& animator = sprite.AddComponent<Animator>();
    AnimatorController c;
    // The controller needs the "Character" parameter before the selection is made, since that is
    // the value the test reads back.
    c.AddFloat("Character", 0);
    c.AddState(0, AnimatorState("Show", 1.0f));
    animator.SetController(c);
    select.spriteAnim = animator;
    select.is3D = false;
    select._characterNumber = 2;
    select.SelectCharacter(2);
    scene.Frames(1);
    EXPECT_FLOAT_EQ(animator.controller().GetFloat("Character"), 2.0f);
    EXPECT_TRUE(sprite.activeSelf());
    EXPECT_FALSE(select.charHolder3d->activeSelf());
}

// Nothing is saved beforehand, so the choice starts at 0 and two presses of Next make it 2, the
// number the run's player model must report.
TEST(CharacterSelect, TheRunUsesTheChoice) {
    HomeScene scene;
    scene.Load();
    scene.CloseSplash();
    scene.Press(hp::kBarButtons[4]);
    scene.Press(hp::kCharacterPanel + "/Content/Next");
    scene.Press(hp::kCharacterPanel + "/Content/Next");
    scene.Press(hp::kPlay);
    // The run loads behind the loading canvas; a tap made early is kept until it is ready.
    scene.Press(kTapToStartPath);
    // The loop ends as soon as the run scene is active. Its limit of 600 frames, ten seconds of
    // game time, turns a load that never finishes into a failed assertion below instead of a hang.
    for (int frame = 0; frame < 600 && scene.world.activeScene().buildIndex() != kGamePlayScene; ++frame)
        scene.Frames(1);
    // Two more frames let the new scene's objects start before the player model is looked up.
    scene.Frames(2);
    ASSERT_EQ(scene.world.activeScene().buildIndex(), kGamePlayScene);
    ASSERT_NE(PlayerModel::instance(scene.world).get(), nullptr);
    EXPECT_EQ(PlayerModel::instance(scene.world)->modelToUse, 2);
}

}  // namespace
}  // namespace qv
