/*
 * Writes timing lines for the phases of a launch, flushing each so that it is out even if the
 * process dies in the next phase. Mark measures on the steady clock against the start and the
 * previous mark, while MarkClock prints wall time and leaves both untouched.
 */
#include "platform/startup_trace.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

namespace qv {

StartupTrace StartupTrace::FromEnvironment() {
    const char* value = std::getenv("QUORVANE_STARTUP_TRACE");
    return StartupTrace(value && *value && std::string_view(value) != "0", std::cerr);
}

// previous_ copies start_ instead of reading the clock again, so the first mark shows the same
// span in both figures.
StartupTrace::StartupTrace(bool on, std::ostream& out)
    : on_(on), out_(&out), start_(Clock::now()), previous_(start_) {}

void StartupTrace::Mark(std::string_view phase) {
    if (!on_) return;
    const Clock::time_point now = Clock::now();
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    char figures[64];
    std::snprintf(figures, sizeof figures, "%7.1f ms  (+%.1f)  ", ms(now - start_), ms(now - previous_));
    *out_ << "start-up " << figures << phase << '\n' << std::flush;
    previous_ = now;
}

void StartupTrace::MarkClock(std::string_view moment) {
    if (!on_) return;
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", std::chrono::duration<double>(sinceEpoch).count());
    *out_ << "start-up-clock " << seconds << "  " << moment << '\n' << std::flush;
}

}  // namespace qv
