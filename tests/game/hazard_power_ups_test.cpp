// Power-up timers on the real runner: lengths per character, holding while
// the runner stands, and the frame in which a power-up ends.
#include <gtest/gtest.h>

#include "common/saved_keys.h"
#include "tests/game/runner_fixture.h"

namespace qv::testing {
namespace {

struct CharacterCase {
    int character;
    float shield, hover, magnet;
};

TEST(HazardPowerUps, LengthsFollowTheCharacterAndTheyStartOff) {
    const CharacterCase kCases[] = {
        {0, 7, 7, 7}, {1, 7, 11, 7}, {2, 7, 7, 11}, {3, 11, 7, 7},
    };
    for (const CharacterCase& c : kCases) {
        RunnerScene scene;
        scene.world.store().SetInt(key::kPlayerCharacter, c.character);
        scene.Build({.powerUps = true});
        scene.StartRunning();
        PowerUpsHandler& p = *scene.powerUps;
        EXPECT_FALSE(p.shieldActive || p.hoverActive || p.magnetActive) << "character " << c.character;
        EXPECT_FLOAT_EQ(p.shieldUpTime, c.shield) << "character " << c.character;
        EXPECT_FLOAT_EQ(p.hoverUpTime, c.hover) << "character " << c.character;
        EXPECT_FLOAT_EQ(p.magnetUpTime, c.magnet) << "character " << c.character;

        // The lengthened power-up really lasts its time while the runner runs.
        float* timer = c.hover == 11 ? &p.hoverTimer : c.magnet == 11 ? &p.magnetTimer : &p.shieldTimer;
        bool* active = c.hover == 11 ? &p.hoverActive : c.magnet == 11 ? &p.magnetActive : &p.shieldActive;
        if (c.hover == 11) p.GetHover();
        else if (c.magnet == 11) p.GetMagnet();
        else p.GetShield();
        int activeFrames = 0;
        for (int i = 0; i < 60 * 15 && (activeFrames == 0 || *active); ++i) {
            scene.Frames(1);
            if (*active) ++activeFrames;
        }
        float expected = (c.character == 0 ? 7.0f : 11.0f) * 60.0f;
        EXPECT_NEAR(activeFrames, expected, 2.0) << "character " << c.character;
        EXPECT_LE(*timer, 0);
    }
}

TEST(HazardPowerUps, AShieldStaysOnInTheFrameItsTimerCrossesZeroAndHoldsWhileStanding) {
    RunnerScene scene;
    scene.Build({.powerUps = true});
    scene.StartRunning();
    PowerUpsHandler& p = *scene.powerUps;
    p.GetShield();
    EXPECT_EQ(scene.world.store().GetInt(key::kStatShieldsGot), 1);
    scene.Frames(60);
    ASSERT_TRUE(p.shieldActive);

    // Standing still: the timer holds.
    scene.runner->move = false;
    float held = p.shieldTimer;
    scene.Frames(30);
    EXPECT_FLOAT_EQ(p.shieldTimer, held);
    scene.runner->move = true;

    // Restarting while on gives the full time again; times do not add up.
    p.GetShield();
    EXPECT_FLOAT_EQ(p.shieldTimer, p.shieldUpTime);

    while (p.shieldTimer > 0) scene.Frames(1);
    EXPECT_TRUE(p.shieldActive) << "the flag is decided before the timer is lowered";
    scene.Frames(1);
    EXPECT_FALSE(p.shieldActive);
    EXPECT_EQ(scene.world.store().GetInt(key::kStatShieldsGot), 2);
}

}  // namespace
}  // namespace qv::testing
