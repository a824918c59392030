/*
 * Prints a failed assertion's place and text to stderr, then aborts or returns to the caller
 * depending on QV_ASSERT_ABORTS.
 */
#include "platform/assert.h"

#include <cstdio>
#include <cstdlib>

namespace qv::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line, std::atomic<bool>& reported) {
#ifdef QV_ASSERT_ABORTS
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s)\n", file, line, message, condition);
    std::fflush(stderr);
    std::abort();
    (void)reported;
#else
    // exchange hands back the old value, so just one thread gets past.
    if (reported.exchange(true)) return;
    std::fprintf(stderr, "%s:%d: assertion failed: %s (%s); carrying on\n", file, line, message, condition);
#endif
}

}  // namespace qv::detail
