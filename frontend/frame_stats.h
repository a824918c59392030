#pragma once
// Frame timing: the frame-rate overlay's figures and the optional per-frame log.

#include <cstdio>
#include <string>
#include <vector>

namespace qv {

class FrameStats {
public:
    // Records one frame's length in seconds.
    void Add(double seconds);
    // Frames per second and mean frame milliseconds over the last half second.
    double fps() const { return fps_; }
    double frameMs() const { return frameMs_; }
    // All recorded frame lengths in milliseconds, when keeping was asked for.
    void SetKeepAll(bool keep) { keepAll_ = keep; }
    const std::vector<double>& all() const { return all_; }
    // Writes the recorded milliseconds one a line; false when the file cannot be written.
    bool WriteAll(const std::string& path) const;

private:
    double windowSeconds_ = 0;
    int windowFrames_ = 0;
    double fps_ = 0, frameMs_ = 0;
    bool keepAll_ = false;
    std::vector<double> all_;
};

}  // namespace qv
