#pragma once
// Whether this build may start threads. The browser build runs on the page's one thread (threads
// there need headers that many hosts cannot send): what a thread does elsewhere is done on the
// game's thread, a step a frame, or at once.

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
#define QV_NO_THREADS 1
#endif

namespace qv {

#ifdef QV_NO_THREADS
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace qv
