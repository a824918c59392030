#pragma once
// QV_ASSERT(condition, "message"): a broken invariant of the program, never a
// content or input error. Test and sanitizer builds (QV_ASSERT_ABORTS) stop at
// once, so the fault shows where it happens; a player's build writes one line
// to stderr per assertion site and carries on.

#include <atomic>

namespace qv::detail {

// Reports a failed assertion; aborts when the build asks for it. reported is
// the site's own flag, so a release build reports each site once (atomic: worlds
// on other threads may fail the same site).
void AssertFailed(const char* condition, const char* message, const char* file, int line,
                  std::atomic<bool>& reported);

}  // namespace qv::detail

#define QV_ASSERT(condition, message)                                                         \
    do {                                                                                       \
        if (!(condition)) [[unlikely]] {                                                       \
            static std::atomic<bool> qvAssertReported{false};                                  \
            ::qv::detail::AssertFailed(#condition, message, __FILE__, __LINE__, qvAssertReported); \
        }                                                                                      \
    } while (false)
