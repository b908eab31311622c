#include "engine/tasks/task_promise.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/component.h"
#include "engine/tasks/task_scheduler.h"

namespace engine::detail {

void TaskPromiseBase::SetOwner(TaskOwner& owner) {
    givenName_ = owner.name;
    ownerAlive_ = owner.alive;
}

void TaskPromiseBase::SetOwner(const Component& owner) {
    ownerType_ = owner.TypeName();
    ObjectId id = owner.Id();
    ownerAlive_ = [id] { return Object::IsAlive(id); };
}

TaskPromiseBase::~TaskPromiseBase() {
    if (adopter_) adopter_->Forget(*this);
}

std::string TaskPromiseBase::Name() const {
    if (!givenName_.empty()) return givenName_;
    if (!ownerType_.empty()) return ownerType_ + "." + functionName_;
    return functionName_;
}

void TaskPromiseBase::LinkAwaiter(TaskPromiseBase& awaiter, coro::coroutine_handle<> continuation, bool* takeOver) {
    if (awaiter_)
        throw NotSupportedError("The task " + Name() + " is already awaited; a task can have one awaiter at a time.");
    if (stopped_)
        throw Error("The task " + Name() + " was stopped because its owner is gone; it will never finish, so it cannot be awaited.");
    awaiter_ = &awaiter;
    continuation_ = continuation;
    takeOver_ = takeOver;
    awaited_ = true;
}

void TaskPromiseBase::LinkJoin(TaskPromiseBase& awaiter, TaskJoin& join) {
    LinkAwaiter(awaiter, {}, nullptr);
    join_ = &join;
}

void TaskPromiseBase::Unlink() noexcept {
    awaiter_ = nullptr;
    continuation_ = {};
    join_ = nullptr;
    takeOver_ = nullptr;
}

void TaskPromiseBase::RethrowIfFailed() {
    observed_ = true;
    if (exception_) std::rethrow_exception(exception_);
}

void TaskPromiseBase::Release(coro::coroutine_handle<> frame, TaskPromiseBase& promise) noexcept {
    if (promise.takeOver_) {
        *promise.takeOver_ = true;
    } else if (promise.done_) {
        if (promise.exception_ && !promise.observed_) promise.LogFailure();
        frame.destroy();
    } else if (promise.awaited_ || promise.stopped_) {
        frame.destroy();
    } else {
        promise.Detach();
    }
}

void TaskPromiseBase::Detach() noexcept {
    TaskScheduler* scheduler = nullptr;
    try {
        scheduler = TaskScheduler::Current();  // may make the engine's on first use
    } catch (...) {
        LogCurrentException("the background start of task " + Name());
    }
    if (!scheduler) {
        // Every wait belongs to a scheduler; without one this task can never
        // be resumed, so its frame would only leak.
        frame_.destroy();
        return;
    }
    scheduler->Adopt(*this);
}

coro::coroutine_handle<> TaskPromiseBase::Finish() noexcept {
    done_ = true;
    if (join_) return join_->ChildFinished();
    if (awaiter_) {
        auto* awaiter = awaiter_;
        auto next = continuation_;
        if (!awaiter->ChainAlive()) {
            awaiter->StopChain();  // may destroy this frame
            return coro::noop_coroutine();
        }
        return next;
    }
    if (adopter_) {
        if (exception_) LogFailure();
        frame_.destroy();  // allowed: the coroutine is suspended at its end
    }
    return coro::noop_coroutine();
}

void TaskPromiseBase::LogFailure() noexcept {
    observed_ = true;
    try {
        std::rethrow_exception(exception_);
    } catch (...) {
        LogCurrentException("task " + Name());
    }
}

bool TaskPromiseBase::OwnerAlive() noexcept {
    if (!ownerAlive_) return true;
    try {
        return ownerAlive_();
    } catch (...) {
        LogCurrentException("the owner check of task " + Name());
        return false;
    }
}

bool TaskPromiseBase::ChainAlive() noexcept {
    for (auto* task = this; task; task = task->awaiter_)
        if (task->stopped_ || !task->OwnerAlive()) return false;
    return true;
}

void TaskPromiseBase::StopChain() noexcept {
    auto* outermost = this;
    while (outermost->awaiter_) outermost = outermost->awaiter_;
    if (outermost->adopter_) outermost->frame_.destroy();
    else outermost->stopped_ = true;
}

}  // namespace engine::detail
