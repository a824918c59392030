// What the run scene shows and sounds of a smash and of lives: the blast a shielded
// runner leaves at an enemy, the HUD's hearts as lives go, and road sounds heard from
// their side.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/audio_manager.h"
#include "common/access/access_settings.h"
#include "common/tags.h"
#include "common/template_names.h"
#include "content/hazards/explosion_burst.h"
#include "content/hud/hud_objects.h"
#include "content/scenes/scenes.h"
#include "pickups/power_ups_handler.h"
#include "platform/drawables.h"
#include "platform/physics.h"
#include "platform/widgets.h"
#include "platform/world.h"
#include "runner/player_movement.h"

namespace qv::testing {
namespace {

// Each test gets a fresh world whose run scene is stepped at 60 frames a second until the runner
// is moving. The tests then call the runner's own hit methods instead of steering it into
// anything, and step more frames so the blast and the hearts can react before they are read.
constexpr double kFrame = 1.0 / 60.0;

class RunEffects : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpGame(world);
        world.LoadSceneNow(kGamePlayScene);
        runner = PlayerMovement::instance(world).get();
        ASSERT_NE(runner, nullptr);
        for (int i = 0; i < 600 && !runner->move; ++i) Frame();
        ASSERT_TRUE(runner->move);
    }
    void Frame() { world.Frame(kFrame); }
    void Seconds(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) Frame();
    }

    World world{1};
    PlayerMovement* runner = nullptr;
};

TEST_F(RunEffects, AShieldedSmashLeavesABlastThatFadesAndGoesOnceItsBoomEnds) {
    ASSERT_TRUE(PowerUpsHandler::instance(world));
    PowerUpsHandler::instance(world)->GetShield();
    Frame();
    GameObject& enemy = world.CreateObject("Robot");
    enemy.SetTag(tag::kEnemy);
    enemy.transform().SetPosition({0, 500, 0});
    const uint64_t voicesBefore = world.audio().voicesStarted();
    runner->OnTriggerEnter(enemy.AddComponent<BoxCollider>());

    Ref<GameObject> blast = world.FindByPath(template_name::kExplosion);
    ASSERT_TRUE(blast) << "no blast was created";
    EXPECT_EQ(blast->transform().position(), runner->transform().position());
    EXPECT_EQ(world.audio().voicesStarted(), voicesBefore + 1) << "the boom did not start";
    const auto meshes = blast->GetComponentsInChildren<MeshRenderer>();
    ASSERT_GE(meshes.size(), 3u);
    const float startAlpha = meshes[0]->color.a;
    const Vec3 startScale = meshes[0]->transform().localScale();

    Seconds(0.3);
    ASSERT_TRUE(blast);
    EXPECT_LT(meshes[0]->color.a, startAlpha);
    EXPECT_GT(meshes[0]->transform().localScale().x, startScale.x);
    for (const MeshRenderer* mesh : meshes) EXPECT_TRUE(mesh->unlit && mesh->visible);

    // Faded out, but kept while the boom sounds: destroying it would cut the sound off.
    Seconds(0.4);
    ASSERT_TRUE(blast);
    for (const MeshRenderer* mesh : blast->GetComponentsInChildren<MeshRenderer>()) EXPECT_FALSE(mesh->visible);
    ASSERT_TRUE(blast->GetComponent<AudioSource>()->isPlaying());

    const float boom = world.audio().FindClip("explosion")->length();
    Seconds(boom);
    EXPECT_FALSE(blast) << "the blast outlived its boom";
}

// The pan of the first voice started with the named clip since the last drain; NaN for none.
float PanOfStarted(World& world, const std::string& clip) {
    for (const VoiceEvent& event : world.audio().DrainEvents())
        if (event.kind == VoiceEvent::Kind::Start && event.clip && event.clip->name == clip) return event.pan;
    return std::nanf("");
}

TEST_F(RunEffects, RoadSoundsAreHeardFromTheirSideAndMonoReachesTheMixer) {
    // The runner starts in the left lane: stepping right swishes to the right, and back to the left.
    world.audio().DrainEvents();
    runner->rightInput();
    EXPECT_GT(PanOfStarted(world, "swish"), 0.3f);
    Seconds(0.5);
    world.audio().DrainEvents();
    runner->leftInput();
    EXPECT_LT(PanOfStarted(world, "swish"), -0.3f);

    // A launcher on the road ahead, in the lane to the runner's right, fires from that side.
    const Transform& at = runner->transform();
    world.Create(template_name::kMissileLauncher, at.position() + at.rotation() * Vec3{5, 0, 0} + at.forward() * 20,
                 at.rotation());
    world.audio().DrainEvents();
    Frame();
    Frame();
    EXPECT_GT(PanOfStarted(world, "missile"), 0.5f);

    // The mono option is applied with the sound levels; the mixer folds the sides from then on.
    EXPECT_FALSE(world.audio().mixer().mono());
    AccessSettings settings = AccessSettings::Load(world.store());
    settings.monoSound = true;
    settings.Save(world.store());
    ApplySoundLevels(world);
    EXPECT_TRUE(world.audio().mixer().mono());
}

TEST_F(RunEffects, HeartsEmptyFromTheLastAsLivesGo) {
    ASSERT_EQ(runner->lives.size(), 4u);
    auto textures = [&] {
        std::string shown;
        // Any texture but the full heart gives '-', so the last check names the lost one exactly.
        for (const Ref<RawImage>& icon : runner->lives) shown += icon->texture == kLifeTexture ? 'H' : '-';
        return shown;
    };
    EXPECT_EQ(textures(), "HHHH");  // character 0 starts with four lives
    runner->HitEnemy();
    Frame();
    EXPECT_EQ(textures(), "HHH-");
    EXPECT_EQ(runner->lives[3]->texture, kLostLifeTexture);
}

}  // namespace
}  // namespace qv::testing
