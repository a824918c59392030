#pragma once
// Where a launch spends its time. With QUORVANE_STARTUP_TRACE set (to anything but "0"), each
// phase from main() to the first frame on screen writes one line to stderr:
//   start-up  182.4 ms  (+41.0)  GL context
// the milliseconds since the trace began (the top of main) and, in brackets, since the previous
// mark. Off, a mark costs one test of a flag; nothing is measured or kept.
// A clock mark names a moment by the wall clock, for a benchmark that knows when it started the
// process (the top of main is later than that by the loading of its libraries):
//   start-up-clock 1766541234.123456  first frame presented

#include <chrono>
#include <ostream>
#include <string_view>

namespace qv {

class StartupTrace {
public:
    // On when the environment asks for it; lines go to stderr.
    static StartupTrace FromEnvironment();
    // On or off as told; lines go to out, which must outlive the trace.
    StartupTrace(bool on, std::ostream& out);

    // Marks the end of a phase: one line naming it, when on.
    void Mark(std::string_view phase);
    // Marks a moment with its wall-clock time in seconds since the epoch, when on.
    void MarkClock(std::string_view moment);
    bool on() const { return on_; }

private:
    using Clock = std::chrono::steady_clock;
    bool on_;
    std::ostream* out_;
    Clock::time_point start_;
    Clock::time_point previous_;
};

}  // namespace qv
