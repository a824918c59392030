// What the run scene shows of a smash and of lives: the blast a shielded
// runner leaves at an enemy, and the HUD's hearts as lives go.

#include <gtest/gtest.h>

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

TEST_F(RunEffects, HeartsEmptyFromTheLastAsLivesGo) {
    ASSERT_EQ(runner->lives.size(), 4u);
    auto textures = [&] {
        std::string shown;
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
