// The chosen character: its model, its hip bone, its speed multiplier.
#include "common/object_names.h"
#include "common/saved_keys.h"
#include "runner/follow_root_bone.h"
#include "tests/game/runner_fixture.h"

namespace qv::testing {
namespace {

// Checks that the saved character number decides which model shows, and that speed, lives and
// power-up lengths follow the model shown. The store is written before the scene or the runner is
// built, since the choice is already made when the checks begin. A second test builds a two-model
// runner by hand and lets a separate object follow the chosen hips from frame to frame. The marker
// value must differ from -1, which is itself tested as a bad saved number.
constexpr int kAbsent = -1000;  // no saved character at all

struct ModelCase {
    int saved;
    int shown;
};

class ChosenModel : public ::testing::TestWithParam<ModelCase> {};

TEST_P(ChosenModel, OnlyTheChosenModelShowsAndItsSpeedMultiplierIsUsed) {
    RunnerScene scene;
    // For the marker the key is left unset, so the default is tested and not a stored number.
    if (GetParam().saved != kAbsent) scene.world.store().SetInt(key::kPlayerCharacter, GetParam().saved);
    scene.Build({.powerUps = true});
    scene.Frames(1);
    PlayerModel& model = *PlayerModel::instance(scene.world);
    EXPECT_EQ(model.modelToUse, GetParam().shown);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(model.models[static_cast<size_t>(i)]->activeSelf(), i == GetParam().shown) << i;
    // Each step in the index adds a tenth: model 2 runs at 1.2.
    EXPECT_FLOAT_EQ(scene.runner->speedMultiplier(), 1.0f + 0.1f * GetParam().shown);
    // Lives and power-up lengths follow the character shown, not the saved number.
    EXPECT_EQ(scene.runner->livesRemaining(), GetParam().shown == 0 ? 4 : 3);
    // Model 3 has the longer shield and model 1 the longer hover, 11 against 7; model 2 has
    // neither, and model 0 has the extra life instead.
    EXPECT_FLOAT_EQ(scene.powerUps->shieldUpTime, GetParam().shown == 3 ? 11.0f : 7.0f);
    EXPECT_FLOAT_EQ(scene.powerUps->hoverUpTime, GetParam().shown == 1 ? 11.0f : 7.0f);
    // A saved number without a model is reported rather than showing nobody.
    EXPECT_EQ(scene.world.log().Contains("No character model for"), GetParam().shown != GetParam().saved &&
                                                                        GetParam().saved != kAbsent);
}

// 7 and -1 have no model among the four, so they fall back to 0 and must be logged; an absent
// number also gives 0 but without the message.
INSTANTIATE_TEST_SUITE_P(Saved, ChosenModel,
                         ::testing::Values(ModelCase{kAbsent, 0}, ModelCase{1, 1}, ModelCase{2, 2},
                                           ModelCase{3, 3}, ModelCase{7, 0}, ModelCase{-1, 0}));

TEST(RootBone, AFollowerStaysOnTheChosenModelsHips) {
    World world{1};
    world.store().SetInt(key::kPlayerCharacter, 1);
    GameObject* hips = nullptr;
    world.Create(Template{"Runner", [&](GameObject& root) {
                     auto& model = root.AddComponent<PlayerModel>();
                     for (int i = 0; i < 2; ++i) {
                         GameObject& character = world.CreateObject("Model" + std::to_string(i), &root);
                         GameObject& skeleton = world.CreateObject("Armature", &character);
                         GameObject& bone = world.CreateObject(object_name::kRootBone, &skeleton);
                         // The hips sit at height 1 for model 0 and 2 for model 1, so following
                         // the wrong model would show in y.
                         bone.transform().SetLocalPosition({0, 1.0f + i, 0});
                         if (i == 1) hips = &bone;
                         model.models.push_back(&character);
                     }
                 }},
                 {5, 0, 20}, Quat::Identity());
    ASSERT_TRUE(PlayerModel::instance(world)->Hips == hips);
    GameObject& shadow = world.CreateObject("Shadow");
    shadow.AddComponent<FollowRootBone>();
    world.Frame(1.0 / 60);
    EXPECT_EQ(shadow.transform().position(), (Vec3{5, 2, 20}));
    // The bone moves after the follower has started, so a position copied only once would fail.
    // The runner's {5, 0, 20} plus the new local {0.5, 1.5, 0} gives the expected place.
    hips->transform().SetLocalPosition({0.5f, 1.5f, 0});
    world.Frame(1.0 / 60);
    EXPECT_EQ(shadow.transform().position(), (Vec3{5.5f, 1.5f, 20}));
}

}  // namespace
}  // namespace qv::testing
