#pragma once
// TaskOf<T>: a cooperative task on the main thread, written as a coroutine
// that returns TaskOf<T> (or Task, for TaskOf<void>).
// * It starts at once: calling the coroutine runs its body until the first
//   wait that does not end at once, then hands back the handle.
// * Awaiting it from another task (`co_await Child()`) resumes the awaiter
//   when it finishes and gives its value; its exception is raised in the awaiter.
// * Dropping the handle of a task that still runs, without awaiting it, lets
//   it run in the background ("fire and forget"): the current TaskScheduler
//   owns its frame until it ends. An exception escaping such a task is logged
//   as "Exception in task <name>: <what>" and ends that task only.
// * A member coroutine of a component (or any coroutine whose first parameter
//   is a component) belongs to that component: once it is destroyed, the task
//   is never resumed; its frame is destroyed instead. Generally a task is not
//   resumed while an owner on its await chain is dead (see StartTask).
// * A coroutine lambda lives in its closure: name the lambda and keep it
//   alive while its task runs, or hand it to StartTask, which keeps it.
// Waits (Delay, WaitUntil, NextFrame, WhenAll) can be awaited only from tasks.

#include <optional>
#include <type_traits>
#include <utility>

#include "engine/base/errors.h"
#include "engine/tasks/coroutine.h"
#include "engine/tasks/task_promise.h"

namespace engine {

template <class T>
class TaskOf;
class WhenAllAwaiter;

namespace detail {

template <class T>
class TaskPromise final : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;

    TaskOf<T> get_return_object(CoroutineName name = CoroutineName()) noexcept;

    template <class U>
    void return_value(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    T& Value() noexcept { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase {
public:
    using TaskPromiseBase::TaskPromiseBase;

    TaskOf<void> get_return_object(CoroutineName name = CoroutineName()) noexcept;
    void return_void() noexcept {}
};

template <class P>
constexpr void RequireTaskPromise() {
    static_assert(std::is_base_of_v<TaskPromiseBase, P>,
                  "Tasks and waits can be awaited only inside a coroutine that returns TaskOf<T> or Task.");
}

// Awaits a task. `ByValue` (co_await on a temporary) takes the handle over and
// gives the value by move; otherwise the caller keeps the handle and gets a
// reference into the task's frame. Should the caller drop its handle while the
// await is in progress, the awaiter takes the frame over (TaskPromiseBase::Release).
template <class T, bool ByValue>
class TaskAwaiter {
public:
    using Handle = coro::coroutine_handle<TaskPromise<T>>;
    explicit TaskAwaiter(Handle frame) noexcept : frame_(frame), owns_(ByValue) {}
    TaskAwaiter(const TaskAwaiter&) = delete;
    TaskAwaiter& operator=(const TaskAwaiter&) = delete;
    ~TaskAwaiter() {
        if (!frame_) return;
        if (linked_) frame_.promise().Unlink();
        if (owns_) TaskPromiseBase::Release(frame_, frame_.promise());
    }

    bool await_ready() const {
        if (!frame_) throw NullReferenceError("The awaited task is empty (moved from or never set); await a task that was started.");
        return frame_.promise().IsDone();
    }
    template <class P>
    void await_suspend(coro::coroutine_handle<P> awaiting) {
        RequireTaskPromise<P>();
        frame_.promise().LinkAwaiter(awaiting.promise(), awaiting, &owns_);
        linked_ = true;
    }
    decltype(auto) await_resume() {
        if (linked_) frame_.promise().Unlink();
        linked_ = false;
        frame_.promise().RethrowIfFailed();
        if constexpr (std::is_void_v<T>) {
            return;
        } else if constexpr (ByValue) {
            return T(std::move(frame_.promise().Value()));
        } else {
            return static_cast<T&>(frame_.promise().Value());
        }
    }

private:
    Handle frame_;
    bool owns_;
    bool linked_ = false;
};

}  // namespace detail

template <class T>
class TaskOf {
public:
    using promise_type = detail::TaskPromise<T>;
    using Handle = coro::coroutine_handle<promise_type>;

    // An empty handle: refers to no task.
    TaskOf() noexcept = default;
    TaskOf(TaskOf&& other) noexcept : frame_(std::exchange(other.frame_, {})) {}
    TaskOf& operator=(TaskOf&& other) noexcept {
        if (this != &other) {
            Reset();
            frame_ = std::exchange(other.frame_, {});
        }
        return *this;
    }
    TaskOf(const TaskOf&) = delete;
    TaskOf& operator=(const TaskOf&) = delete;
    // Lets go of the task: see the rules at the top of this file.
    ~TaskOf() { Reset(); }

    bool IsValid() const noexcept { return static_cast<bool>(frame_); }
    // Finished, with a value or an exception.
    bool IsDone() const noexcept { return frame_ && frame_.promise().IsDone(); }
    // Will never finish: an owner on its chain died while it waited.
    bool IsStopped() const noexcept { return frame_ && frame_.promise().IsStopped(); }

    // The value of a finished task (a reference into the task's frame), or its
    // exception raised again. Raises NotSupportedError when it has not finished
    // and NullReferenceError when the handle is empty.
    std::add_lvalue_reference_t<T> Result() {
        if (!frame_) throw NullReferenceError("The task is empty (moved from or never set); it has no result.");
        if (!IsDone())
            throw NotSupportedError("The task has not finished; await it, or read its result once IsDone() is true.");
        frame_.promise().RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return frame_.promise().Value();
    }

    detail::TaskAwaiter<T, false> operator co_await() & noexcept { return detail::TaskAwaiter<T, false>(frame_); }
    detail::TaskAwaiter<T, true> operator co_await() && noexcept {
        return detail::TaskAwaiter<T, true>(std::exchange(frame_, {}));
    }

private:
    friend promise_type;
    friend class WhenAllAwaiter;
    promise_type& Promise() const noexcept { return frame_.promise(); }
    explicit TaskOf(Handle frame) noexcept : frame_(frame) {}
    void Reset() noexcept {
        if (frame_) {
            auto frame = std::exchange(frame_, {});
            detail::TaskPromiseBase::Release(frame, frame.promise());
        }
    }

    Handle frame_;
};

// A task without a value: the usual shape of a game sequence.
using Task = TaskOf<void>;

namespace detail {

// The default argument is read where the compiler calls this: in the coroutine.
template <class T>
TaskOf<T> TaskPromise<T>::get_return_object(CoroutineName name) noexcept {
    auto frame = coro::coroutine_handle<TaskPromise<T>>::from_promise(*this);
    SetFrame(frame, name);
    return TaskOf<T>(frame);
}

inline TaskOf<void> TaskPromise<void>::get_return_object(CoroutineName name) noexcept {
    auto frame = coro::coroutine_handle<TaskPromise<void>>::from_promise(*this);
    SetFrame(frame, name);
    return TaskOf<void>(frame);
}

}  // namespace detail
}  // namespace engine
