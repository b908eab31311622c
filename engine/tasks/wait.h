#pragma once
// Wait: what Delay, WaitUntil and NextFrame give to co_await inside a task.
// `co_await` yields true when the wait ended normally and false when it was
// cancelled, so a sequence can stop silently with
//     if (!co_await Delay(500, token)) co_return;
// * Every wait ends at a tick of the current TaskScheduler (the update stage
//   of a frame), never inside the call that began it, unless its token is
//   already cancelled when it begins: then it ends at once with false.
// * A cancel during the wait is noticed at the next tick, which resumes the
//   task with false; a cancel wins over a wait that ends at the same tick.
// * Awaiting with no TaskScheduler alive and no engine running raises Error
//   in the task.

#include <functional>
#include <utility>

#include "engine/base/cancellation.h"
#include "engine/tasks/coroutine.h"
#include "engine/tasks/task.h"
#include "engine/tasks/task_clock.h"
#include "engine/tasks/wait_node.h"

namespace engine {

class Wait {
public:
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;
    // A wait destroyed with its frame leaves the scheduler's lists.
    ~Wait();

    bool await_ready();
    template <class P>
    void await_suspend(coro::coroutine_handle<P> awaiting) {
        detail::RequireTaskPromise<P>();
        Begin(awaiting, awaiting.promise());
    }
    // Raises what the condition of a WaitUntil raised.
    bool await_resume();

private:
    friend Wait Delay(int, CancellationToken, TimeKind);
    friend Wait WaitUntil(std::function<bool()>, CancellationToken);
    friend Wait NextFrame(CancellationToken);
    explicit Wait(detail::WaitNode node) : node_(std::move(node)) {}
    void Begin(coro::coroutine_handle<> frame, detail::TaskPromiseBase& promise);

    detail::WaitNode node_;
};

// Waits `milliseconds` of `kind` time: a delay begun in the frame whose clock
// reads t ends at the first tick of a later frame whose time is at least
// t + milliseconds / 1000 (times compared in whole microseconds). So a zero
// delay ends at the next frame's tick. A negative length counts as zero.
Wait Delay(int milliseconds, CancellationToken token = {}, TimeKind kind = TimeKind::Scaled);

// Tests `condition` once per tick, from the first tick after the wait began
// (never in the call that began it), and ends at the first tick where it is
// true. An exception from `condition` ends the wait and is raised in the task.
// Raises MissingArgumentError in the task when `condition` is empty.
Wait WaitUntil(std::function<bool()> condition, CancellationToken token = {});

// Ends at the first tick of a later frame than the one it began in.
Wait NextFrame(CancellationToken token = {});

}  // namespace engine
