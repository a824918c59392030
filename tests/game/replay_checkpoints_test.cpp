// Seeks in a recorded run through worlds kept at checkpoints: whichever world a seek starts
// from (a kept one, the one shown, or a new one while none is kept yet), the world at the frame
// sought is the one a straight re-simulation has there.

#include <gtest/gtest.h>

#include <map>

#include "platform/front_end.h"
#include "platform/state_hash.h"
#include "replays/replay_checkpoints.h"
#include "replays/replay_playback.h"
#include "session/background_work.h"
#include "tests/game/replay_fixture.h"

namespace qv {
namespace {

constexpr double kEvery = 20;  // seconds between checkpoints in these tests

// Works like the replay viewer: runs the shown world up to each frame sought in turn (taking
// its state there), and stops the loop when the next one lies behind or a kept world is nearer
// to it.
class SeekingFrontEnd : public FrontEnd {
public:
    SeekingFrontEnd(ReplayWorld& shown, const std::vector<int64_t>& targets, size_t& next,
                    std::vector<uint64_t>& hashes, ReplayCheckpoints& kept)
        : shown_(shown), targets_(targets), next_(next), hashes_(hashes), kept_(kept) {}

    bool BeginFrame(double& realSeconds) override {
        const int64_t here = shown_.frame();
        while (next_ < targets_.size() && targets_[next_] == here) {
            hashes_[next_++] = HashWorldState(shown_.world());
            if (next_ == targets_.size()) return false;
            if (targets_[next_] < here || kept_.KeptAtOrBefore(targets_[next_]) > here) return false;
        }
        return shown_.feed().NextFrame(realSeconds);
    }
    void GatherInput(Input&, PointerRouter& pointers) override { shown_.feed().FeedInput(shown_.world(), pointers); }
    void PlayAudio(AudioSystem& audio) override { audio.DrainEvents(); }
    bool EndFrame() override { return true; }
    int Finish() override { return 0; }

private:
    ReplayWorld& shown_;
    const std::vector<int64_t>& targets_;
    size_t& next_;
    std::vector<uint64_t>& hashes_;
    ReplayCheckpoints& kept_;
};

class ReplayCheckpointsTest : public ReplayTest {
protected:
    void SetUp() override {
        ReplayTest::SetUp();
        Play({"--autoplay", "--seconds", "120", "--seed", "2"});
        std::string error;
        ASSERT_TRUE(ReadReplayFile(Replays().at(0), replay_, error) && CheckReplayHeader(replay_, error)) << error;
    }

    // The state hash a straight re-simulation has once frames[i] frames have run.
    std::vector<uint64_t> StraightHashes(const std::vector<int64_t>& frames) {
        std::map<int64_t, uint64_t> at;
        ReplayRun how;
        how.afterFrame = [&](World& world, int64_t frame) {
            for (const int64_t f : frames)
                if (f == frame + 1) at[f] = HashWorldState(world);
        };
        SimulateReplay(replay_, how);
        std::vector<uint64_t> hashes;
        for (const int64_t f : frames) hashes.push_back(at[f]);
        return hashes;
    }

    ReplayData replay_;
};

TEST_F(ReplayCheckpointsTest, EverySeekBackAndForthShowsTheWorldOfAStraightReSimulation) {
    const ReplayFeed feed(replay_);
    std::vector<int64_t> targets;
    for (const double seconds : {7.0, 113.0, 31.0, 64.0, 66.0, 2.0, 99.0, 45.0, 118.0, 17.0})
        targets.push_back(feed.FrameAt(seconds));
    const std::vector<uint64_t> straight = StraightHashes(targets);
    const int64_t framesApart = feed.FrameAt(kEvery) + 1;

    enum class Building { NotYet, PartlyBuilt, SlicesAllIn, ThreadsWhileSeeking };
    const struct {
        const char* name;
        Building building;
    } cases[] = {
        {"no kept world yet: every seek runs from the shown world or a new one", Building::NotYet},
        {"the first seek takes a world still on its way to a checkpoint", Building::PartlyBuilt},
        {"every checkpoint kept, built in slices on this thread", Building::SlicesAllIn},
        {"checkpoints built on two threads while the seeks go on", Building::ThreadsWhileSeeking},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::unique_ptr<BackgroundWorker>> workers;
        workers.push_back(c.building == Building::ThreadsWhileSeeking ? std::unique_ptr<BackgroundWorker>(new ThreadWorker)
                                                                      : std::make_unique<FrameSliceWorker>());
        if (c.building == Building::ThreadsWhileSeeking) workers.push_back(std::make_unique<ThreadWorker>());
        ReplayCheckpoints kept(replay_, nullptr, std::move(workers), {kEvery, 10});
        ASSERT_EQ(kept.checkpoints().size(), 6u);  // 0, 20, ... 100 s
        if (c.building == Building::PartlyBuilt) {
            // The build started, made its world and ran it ten slices on; nothing is kept yet.
            for (int poll = 0; poll < 12; ++poll) kept.Poll();
            ASSERT_EQ(kept.keptCount(), 0u);
            ASSERT_EQ(kept.KeptAtOrBefore(targets[1]), 10 * ReplayCheckpoints::kFramesPerSlice);
        }
        std::vector<uint64_t> hashes(targets.size());
        size_t next = 0, takes = 0;
        while (next < targets.size()) {
            // The not-yet case never polls: nothing is ever built.
            if (c.building == Building::ThreadsWhileSeeking) kept.Poll();
            if (c.building == Building::SlicesAllIn)
                while (kept.keptCount() < kept.checkpoints().size()) kept.Poll();
            SessionError error;
            std::unique_ptr<ReplayWorld> shown = kept.TakeNearest(targets[next], error);
            ASSERT_TRUE(shown) << error.message;
            ++takes;
            const int64_t start = shown->frame();
            ASSERT_LE(start, targets[next]);
            if (c.building == Building::PartlyBuilt && takes == 2) {
                EXPECT_EQ(start, 10 * ReplayCheckpoints::kFramesPerSlice) << "not the world being built";
            } else if (c.building == Building::NotYet) {
                EXPECT_EQ(start, 0) << "nothing was kept to start from";
            } else if (c.building == Building::SlicesAllIn) {
                EXPECT_LT(targets[next] - start, framesApart) << "not from the nearest checkpoint";
            }
            const size_t first = next;
            SeekingFrontEnd frontEnd(*shown, targets, next, hashes, kept);
            shown->Show(frontEnd, {});
            ASSERT_GT(next, first) << "a seek to frame " << targets[first] << " did not get there";
        }
        for (size_t i = 0; i < targets.size(); ++i)
            EXPECT_EQ(hashes[i], straight[i]) << "seek " << i << " to frame " << targets[i];
        // 66 s goes on in the world shown at 64 s: no kept world lies between.
        if (c.building == Building::SlicesAllIn) {
            EXPECT_EQ(takes, targets.size() - 1) << "66 s did not go on from 64 s";
        } else if (c.building == Building::NotYet) {
            EXPECT_EQ(kept.keptCount(), 0u);
        }
    }
}

}  // namespace
}  // namespace qv
