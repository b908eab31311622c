#pragma once
// WhenAll: waits inside a task until every one of several tasks has finished.
//     co_await WhenAll(LoadA(), LoadB(), LoadC());
// * The tasks are already running (tasks start at once); WhenAll takes their
//   handles over and resumes the awaiting task right when the last one ends,
//   in that same tick. With every task finished already it does not suspend.
// * Once all have ended, the first exception in argument order is raised in
//   the awaiting task; the exceptions of the others are logged as
//   "Exception in task <name>: <what>".
// * It has no cancellation token of its own: its tasks take their tokens, and
//   a cancelled task simply ends early.
// * When the awaiting task is destroyed (its owner died), its tasks are
//   destroyed with it.

#include <cstddef>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tasks/coroutine.h"
#include "engine/tasks/task.h"

namespace engine {

class WhenAllAwaiter final : private detail::TaskJoin {
public:
    // Raises NullReferenceError when a handle is empty.
    explicit WhenAllAwaiter(std::vector<Task> tasks);
    WhenAllAwaiter(const WhenAllAwaiter&) = delete;
    WhenAllAwaiter& operator=(const WhenAllAwaiter&) = delete;
    ~WhenAllAwaiter();

    bool await_ready() const noexcept;
    template <class P>
    void await_suspend(coro::coroutine_handle<P> awaiting) {
        detail::RequireTaskPromise<P>();
        Begin(awaiting, awaiting.promise());
    }
    void await_resume();

private:
    void Begin(coro::coroutine_handle<> frame, detail::TaskPromiseBase& awaiter);
    void UnlinkAll() noexcept;
    coro::coroutine_handle<> ChildFinished() noexcept override;

    std::vector<Task> tasks_;
    std::size_t remaining_ = 0;
    coro::coroutine_handle<> continuation_;
    detail::TaskPromiseBase* awaiter_ = nullptr;
};

WhenAllAwaiter WhenAll(std::vector<Task> tasks);

template <class... Rest,
          class = std::enable_if_t<(std::is_same_v<std::decay_t<Rest>, Task> && ...)>>
WhenAllAwaiter WhenAll(Task&& first, Rest&&... rest) {
    std::vector<Task> all;
    all.reserve(1 + sizeof...(rest));
    all.push_back(std::move(first));
    (all.push_back(std::move(rest)), ...);
    return WhenAll(std::move(all));
}

}  // namespace engine
