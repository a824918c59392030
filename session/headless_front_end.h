#pragma once
// The front end of headless runs: no window, no sound device, a fixed frame
// length, and a device clock that follows the game's unscaled time from the
// moment the run starts, so gestures are timed as in a window at that frame
// rate and no run depends on how fast the host computes it.

#include "platform/front_end.h"
#include "platform/math.h"

namespace qv {

class World;

class HeadlessFrontEnd : public FrontEnd {
public:
    // Frames of 1 / fps seconds on a screen of the given pixel size. Takes
    // over the world's device clock until destroyed.
    HeadlessFrontEnd(World& world, double fps, Vec2 screen);
    ~HeadlessFrontEnd() override;
    HeadlessFrontEnd(const HeadlessFrontEnd&) = delete;
    HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

    bool BeginFrame(double& realSeconds) override;
    void GatherInput(Input&, PointerRouter&) override {}
    void PlayAudio(AudioSystem&) override {}
    bool EndFrame() override { return true; }
    int Finish() override { return 0; }

private:
    World& world_;
    double frameSeconds_;
};

}  // namespace qv
