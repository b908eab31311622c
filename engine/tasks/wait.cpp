#include "engine/tasks/wait.h"

#include <algorithm>
#include <utility>

#include "engine/base/errors.h"
#include "engine/tasks/task_scheduler.h"

namespace engine {

Wait::~Wait() {
    if (node_.scheduler) node_.scheduler->Unregister(node_);
}

bool Wait::await_ready() {
    if (node_.kind == detail::WaitNode::Kind::Until && !node_.predicate)
        throw MissingArgumentError("condition", "WaitUntil needs a condition to test; pass a function that returns true when the wait is over.");
    if (!TaskScheduler::Current())
        throw Error("There is no TaskScheduler to wait with; run an engine (it makes one), or create a TaskScheduler before tasks wait.");
    if (node_.token.IsCancellationRequested()) {
        node_.result = false;
        return true;
    }
    return false;
}

void Wait::Begin(coro::coroutine_handle<> frame, detail::TaskPromiseBase& promise) {
    node_.frame = frame;
    node_.promise = &promise;
    TaskScheduler::Current()->Register(node_);
}

bool Wait::await_resume() {
    if (node_.error) std::rethrow_exception(std::exchange(node_.error, nullptr));
    return node_.result;
}

Wait Delay(int milliseconds, CancellationToken token, TimeKind kind) {
    detail::WaitNode node;
    node.kind = detail::WaitNode::Kind::Delay;
    node.timeKind = kind;
    node.milliseconds = std::max(milliseconds, 0);
    node.token = std::move(token);
    return Wait(std::move(node));
}

Wait WaitUntil(std::function<bool()> condition, CancellationToken token) {
    detail::WaitNode node;
    node.kind = detail::WaitNode::Kind::Until;
    node.predicate = std::move(condition);
    node.token = std::move(token);
    return Wait(std::move(node));
}

Wait NextFrame(CancellationToken token) {
    detail::WaitNode node;
    node.kind = detail::WaitNode::Kind::NextFrame;
    node.token = std::move(token);
    return Wait(std::move(node));
}

}  // namespace engine
