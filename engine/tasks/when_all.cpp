#include "engine/tasks/when_all.h"

#include <exception>

#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace engine {

WhenAllAwaiter::WhenAllAwaiter(std::vector<Task> tasks) : tasks_(std::move(tasks)) {
    for (const auto& task : tasks_)
        if (!task.IsValid())
            throw NullReferenceError("WhenAll was given an empty task (moved from or never set); pass tasks that were started.");
}

WhenAllAwaiter::~WhenAllAwaiter() { UnlinkAll(); }

bool WhenAllAwaiter::await_ready() const noexcept {
    for (const auto& task : tasks_)
        if (!task.IsDone()) return false;
    return true;
}

void WhenAllAwaiter::Begin(coro::coroutine_handle<> frame, detail::TaskPromiseBase& awaiter) {
    continuation_ = frame;
    awaiter_ = &awaiter;
    try {
        for (auto& task : tasks_) {
            if (task.IsDone()) continue;
            task.Promise().LinkJoin(awaiter, *this);
            ++remaining_;
        }
    } catch (...) {
        UnlinkAll();
        throw;
    }
}

void WhenAllAwaiter::UnlinkAll() noexcept {
    for (auto& task : tasks_)
        if (task.IsValid()) task.Promise().Unlink();
    remaining_ = 0;
}

coro::coroutine_handle<> WhenAllAwaiter::ChildFinished() noexcept {
    if (--remaining_ > 0) return coro::noop_coroutine();
    auto* awaiter = awaiter_;
    auto next = continuation_;
    if (!awaiter->ChainAlive()) {
        awaiter->StopChain();  // may destroy this awaiter and the calling child
        return coro::noop_coroutine();
    }
    return next;
}

void WhenAllAwaiter::await_resume() {
    UnlinkAll();
    std::exception_ptr first;
    for (auto& task : tasks_) {
        try {
            task.Promise().RethrowIfFailed();
        } catch (...) {
            if (!first) first = std::current_exception();
            else LogCurrentException("task " + task.Promise().Name());
        }
    }
    if (first) std::rethrow_exception(first);
}

WhenAllAwaiter WhenAll(std::vector<Task> tasks) { return WhenAllAwaiter(std::move(tasks)); }

}  // namespace engine
