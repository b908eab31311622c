#pragma once
// The one place that includes the compiler's coroutine support. Toolchains with
// a standard <coroutine> get it from there; the browser toolchain's library
// still ships it as <experimental/coroutine>. Everything else in the engine
// names these types through engine::coro only.

// GCC 12 builds broken coroutine frames for ordinary code such as
//     Task TurnOn() { if (!co_await Delay(0, token)) co_return; ... }
// (a co_await in a condition, in a body without a local variable: the frame
// handle is off by one word and the task crashes when it is resumed or ends).
// The native build uses clang, like the browser build.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ < 13
#error "GCC 12 and older miscompile coroutines; build with clang (cmake --preset release does)."
#endif

// WebAssembly in the browser has no tail calls, which a symmetric transfer
// between coroutines needs; there a finished task resumes its awaiter in place
// (see TaskPromiseBase::FinalAwaiter). Define it elsewhere to try that path.
#if defined(__EMSCRIPTEN__) && !defined(DEFLECT_TASKS_RESUME_IN_PLACE)
#define DEFLECT_TASKS_RESUME_IN_PLACE 1
#endif

#if __has_include(<coroutine>)
#include <coroutine>
namespace engine::coro {
using std::coroutine_handle;
using std::coroutine_traits;
using std::noop_coroutine;
using std::suspend_always;
using std::suspend_never;
}  // namespace engine::coro
#elif __has_include(<experimental/coroutine>)
#include <experimental/coroutine>
// Clang flags every coroutine that goes through the experimental traits; on
// this library they are the only ones there are. Left on for the rest of the
// file that includes this header, where the coroutines are.
#if defined(__clang__) && __has_warning("-Wdeprecated-experimental-coroutine")
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif
namespace engine::coro {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace engine::coro
#else
#error "This toolchain has neither <coroutine> nor <experimental/coroutine>."
#endif
