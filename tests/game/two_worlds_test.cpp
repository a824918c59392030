// Worlds in one process are independent: each gives the run it gives alone,
// whether the other runs beside it frame by frame, on another thread, or is
// destroyed halfway through.

#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "app/autopilot.h"
#include "content/scenes/scenes.h"
#include "platform/state_hash.h"
#include "platform/world.h"
#include "services/install_services.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;
// Long enough for runs to be lost and played again: the game-over panel, the
// revive offer and a second run's scene build all take part.
constexpr int kFrames = 90 * 60;

// A whole game loop as the autopilot plays it, losing each run after 25 s.
class AutoplayedGame {
public:
    explicit AutoplayedGame(uint64_t seed) : world_(seed) {
        SetUpGame(world_);
        InstallServices(world_, ServiceSetup{});
        world_.LoadSceneNow(kGamePlayScene);
        autopilot_.Attach(world_, seed);
        autopilot_.SetLoop({25.0, ReviveChoice::None, false});
    }
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame) {
            autopilot_.Think();
            world_.Frame(kFrame);
        }
    }
    uint64_t Hash() { return HashWorldState(world_); }

private:
    World world_;
    Autopilot autopilot_;
};

uint64_t HashAlone(uint64_t seed) {
    AutoplayedGame game(seed);
    game.Frames(kFrames);
    return game.Hash();
}

TEST(TwoWorlds, InterleavedFrameByFrameEachGivesItsOwnRun) {
    const uint64_t aloneA = HashAlone(3), aloneB = HashAlone(11);
    ASSERT_NE(aloneA, aloneB) << "two seeds give two runs";
    AutoplayedGame a(3), b(11);
    for (int frame = 0; frame < kFrames; ++frame) {
        a.Frames(1);
        b.Frames(1);
    }
    EXPECT_EQ(a.Hash(), aloneA);
    EXPECT_EQ(b.Hash(), aloneB);
}

TEST(TwoWorlds, OneOnASecondThreadLeavesBothRunsAsAlone) {
    const uint64_t aloneA = HashAlone(3), aloneB = HashAlone(11);
    uint64_t onThread = 0;
    std::thread second([&onThread] { onThread = HashAlone(11); });
    const uint64_t here = HashAlone(3);
    second.join();
    EXPECT_EQ(here, aloneA);
    EXPECT_EQ(onThread, aloneB);
}

TEST(TwoWorlds, AWorldDestroyedBesideARunningOneLeavesItsRunUnchanged) {
    const uint64_t alone = HashAlone(3);
    AutoplayedGame kept(3);
    auto other = std::make_unique<AutoplayedGame>(11);
    for (int frame = 0; frame < kFrames; ++frame) {
        kept.Frames(1);
        if (other) other->Frames(1);
        if (frame == kFrames / 3) other.reset();  // its objects, store and instances go mid-run
    }
    EXPECT_EQ(kept.Hash(), alone);
}

}  // namespace
}  // namespace qv
