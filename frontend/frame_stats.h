#pragma once
// Frame timing: the frame-rate overlay's figures and the optional per-frame log.

#include <cstdio>
#include <string>
#include <vector>

namespace qv {

class FrameStats {
public:
    struct Frame {
        double ms = 0;     // real time from this frame's start to the next one's
        double cpuMs = 0;  // CPU time the whole process spent in it, every thread (the renderer's too)
    };

    // Records one frame's length in seconds and the process's CPU seconds in it.
    void Add(double seconds, double cpuSeconds);
    // Frames per second and mean frame milliseconds over the last half second.
    double fps() const { return fps_; }
    double frameMs() const { return frameMs_; }
    // All recorded frames, when keeping was asked for.
    void SetKeepAll(bool keep) { keepAll_ = keep; }
    const std::vector<Frame>& all() const { return all_; }
    // Writes the recorded frames one a line, "ms cpu_ms"; false when the file cannot be written.
    bool WriteAll(const std::string& path) const;

private:
    double windowSeconds_ = 0;
    int windowFrames_ = 0;
    double fps_ = 0, frameMs_ = 0;
    bool keepAll_ = false;
    std::vector<Frame> all_;
};

}  // namespace qv
