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
namespace tabby::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tabby::coro
#endif
