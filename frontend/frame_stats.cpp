#include "frontend/frame_stats.h"

#include <fstream>

namespace qv {

void FrameStats::Add(double seconds, double cpuSeconds) {
    if (keepAll_) all_.push_back({seconds * 1000.0, cpuSeconds * 1000.0});
    windowSeconds_ += seconds;
    ++windowFrames_;
    // Averaged over half a second: steady enough to read, quick to show a drop.
    if (windowSeconds_ >= 0.5) {
        fps_ = windowFrames_ / windowSeconds_;
        frameMs_ = windowSeconds_ * 1000.0 / windowFrames_;
        windowSeconds_ = 0;
        windowFrames_ = 0;
    }
}

bool FrameStats::WriteAll(const std::string& path) const {
    std::ofstream out(path);
    if (!out) return false;
    for (const Frame& frame : all_) out << frame.ms << ' ' << frame.cpuMs << '\n';
    return static_cast<bool>(out);
}

}  // namespace qv
