#pragma once
// Marks storage the world keeps for reuse as off limits to AddressSanitizer,
// so a stale pointer to a destroyed object still faults while its memory
// waits for the next one. Outside sanitizer builds both calls do nothing.

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define QV_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV_ASAN 1
#endif
#endif

#if defined(QV_ASAN)
#include <sanitizer/asan_interface.h>
#endif

namespace qv::detail {

inline void PoisonStorage(const void* memory, size_t bytes) {
#if defined(QV_ASAN)
    ASAN_POISON_MEMORY_REGION(memory, bytes);
#else
    (void)memory, (void)bytes;
#endif
}

inline void UnpoisonStorage(const void* memory, size_t bytes) {
#if defined(QV_ASAN)
    ASAN_UNPOISON_MEMORY_REGION(memory, bytes);
#else
    (void)memory, (void)bytes;
#endif
}

}  // namespace qv::detail
