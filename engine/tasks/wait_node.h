#pragma once
// One wait in the scheduler's lists: what ends it and whom to resume. It lives
// inside the awaiting coroutine's frame (in a Wait), so it needs no allocation
// and goes away with the frame; the Wait takes it out of the lists then.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>

#include "engine/base/cancellation.h"
#include "engine/tasks/coroutine.h"
#include "engine/tasks/task_clock.h"

namespace engine {

class TaskScheduler;

namespace detail {

class TaskPromiseBase;

struct WaitNode {
    enum class Kind : std::uint8_t { Delay, Until, NextFrame };

    Kind kind = Kind::NextFrame;
    TimeKind timeKind = TimeKind::Scaled;
    bool result = false;          // true: the wait ended normally; false: it was cancelled
    std::int64_t startFrame = 0;  // the frame in which the wait began
    std::int64_t endMicros = 0;   // a delay's end, in whole microseconds of its TimeKind
    int milliseconds = 0;         // a delay's length
    CancellationToken token;
    std::function<bool()> predicate;  // a wait-until's condition
    std::exception_ptr error;         // raised by the condition; raised again in the task

    coro::coroutine_handle<> frame;      // the coroutine to resume
    TaskPromiseBase* promise = nullptr;  // its bookkeeping (owner checks)

    // Set while the node is in one of the scheduler's lists.
    TaskScheduler* scheduler = nullptr;
    bool incoming = false;  // in the list of waits that begin checking at the next tick
    std::size_t slot = 0;   // index in that list
};

}  // namespace detail
}  // namespace engine
