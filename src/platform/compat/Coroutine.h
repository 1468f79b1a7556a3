#pragma once
/// C++20 coroutine types under one name on every build: the standard <coroutine> where the library has it,
/// otherwise the same types from <experimental/coroutine>, where libc++ 13 (the browser build's) keeps
/// them and where its compiler looks for them when it meets co_await.

#if __has_include(<coroutine>)
#include <coroutine>

namespace orbit::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace orbit::coro
#else
#include <experimental/coroutine>

namespace orbit::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace orbit::coro
#endif
