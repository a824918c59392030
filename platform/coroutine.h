#pragma once
// The coroutine types under one name on every standard library: the browser build's libc++ still
// keeps them in <experimental/coroutine>, which its clang accepts for C++20 coroutines.

#if __has_include(<coroutine>)
#include <coroutine>
namespace qv::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace qv::coro
#else
#include <experimental/coroutine>
namespace qv::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace qv::coro
#endif
