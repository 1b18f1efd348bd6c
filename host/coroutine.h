#pragma once
// The one place that names the coroutine library: libstdc++ ships <coroutine>, while the
// libc++ of the web toolchain only has <experimental/coroutine>.

#if __has_include(<coroutine>)
#include <coroutine>
namespace tabby::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tabby::coro
#else
#include <experimental/coroutine>
// clang 14 warns at every coroutine that this library is going away; it is the only one the
// web toolchain has, so the warning stays off for the rest of each file that uses routines.
#if defined(__clang__) && defined(__has_warning)
#if __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
#endif
namespace tabby::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tabby::coro
#endif
