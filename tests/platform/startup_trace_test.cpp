// The start-up trace's lines are what bench/launch_phases.sh and bench/launch_time.sh read.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/startup_trace.h"

namespace qv {
namespace {

// Both kinds of line are tried on a disabled trace; a stray one would reach the benchmark scripts.
TEST(StartupTrace, OffItWritesNothing) {
    std::ostringstream out;
    StartupTrace trace(false, out);
    trace.Mark("window");
    trace.MarkClock("first frame presented");
    EXPECT_EQ(out.str(), "");
}

TEST(StartupTrace, PhaseLinesAndClockLinesCarryWhatTheBenchmarksRead) {
    std::ostringstream out;
    StartupTrace trace(true, out);
    trace.Mark("window");
    // The clock is read on both sides of MarkClock, so the printed time can be checked against a
    // range.
    const double before = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    trace.MarkClock("first frame presented");
    const double after = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();

    std::istringstream lines(out.str());
    std::string phase, clock;
    ASSERT_TRUE(std::getline(lines, phase));
    ASSERT_TRUE(std::getline(lines, clock));
    double at = -1, since = -1;
    char name[32] = {};
    // %31s takes at most 31 characters, which with the terminating zero fills name exactly; it
    // reads one word, and the phase marked here is a single word.
    ASSERT_EQ(std::sscanf(phase.c_str(), "start-up %lf ms (+%lf) %31s", &at, &since, name), 3) << phase;
    EXPECT_GE(at, 0);
    EXPECT_GE(since, 0);
    EXPECT_STREQ(name, "window");

    // A phase reader that takes lines starting "start-up " must not take the clock line.
    EXPECT_EQ(clock.rfind("start-up-clock ", 0), 0u) << clock;
    double seconds = 0;
    ASSERT_EQ(std::sscanf(clock.c_str(), "start-up-clock %lf", &seconds), 1) << clock;
    // The slack covers printing: rounding to a microsecond may put the value slightly before the
    // first reading.
    EXPECT_GE(seconds, before - 1e-5);  // printed to the microsecond
    EXPECT_LE(seconds, after + 1e-5);
    EXPECT_NE(clock.find("  first frame presented"), std::string::npos) << clock;
}

}  // namespace
}  // namespace qv
