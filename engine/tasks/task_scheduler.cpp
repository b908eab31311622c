#include "engine/tasks/task_scheduler.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/base/errors.h"
#include "engine/core/engine.h"
#include "engine/tasks/task_promise.h"
#include "engine/tasks/task_service.h"
#include "engine/tasks/wait_node.h"

namespace engine {
namespace {

// Living schedulers, oldest first.
std::vector<TaskScheduler*>& Living() {
    static std::vector<TaskScheduler*> living;
    return living;
}

// Times are compared in whole microseconds, so that a delay of a whole number
// of frames ends exactly on its frame despite the rounding of the seconds.
std::int64_t Micros(double seconds) { return std::llround(seconds * 1e6); }

}  // namespace

TaskScheduler::TaskScheduler() { Living().push_back(this); }

TaskScheduler::~TaskScheduler() {
    // Destroying a frame destroys the frames it awaits; their waits leave the
    // lists through Unregister and their promises leave the background list.
    while (background_) background_->frame_.destroy();
    // Waits of tasks still held by a handle stay suspended for good.
    for (auto* list : {&waiting_, &incoming_})
        for (auto* node : *list)
            if (node) node->scheduler = nullptr;
    auto& living = Living();
    living.erase(std::remove(living.begin(), living.end(), this), living.end());
}

TaskScheduler* TaskScheduler::Current() {
    auto& living = Living();
    if (!living.empty()) return living.back();
    if (auto* engine = Engine::CurrentOrNull()) return &engine->Service<TaskService>().Scheduler();
    return nullptr;
}

void TaskScheduler::SetClockSource(std::function<TaskClock()> source) { clockSource_ = std::move(source); }

TaskClock TaskScheduler::Now() const { return clockSource_ ? clockSource_() : clock_; }

std::size_t TaskScheduler::WaitCount() const noexcept {
    std::size_t count = 0;
    for (auto* list : {&waiting_, &incoming_})
        for (auto* node : *list)
            if (node) ++count;
    return count;
}

std::size_t TaskScheduler::TimedWaitCount() const noexcept {
    std::size_t count = 0;
    for (auto* list : {&waiting_, &incoming_})
        for (auto* node : *list)
            if (node && (node->kind != detail::WaitNode::Kind::Until || node->token.IsCancellationRequested())) ++count;
    return count;
}

void TaskScheduler::Register(detail::WaitNode& node) {
    auto now = Now();
    node.startFrame = now.frame;
    node.endMicros = Micros(now.Seconds(node.timeKind)) + std::int64_t{node.milliseconds} * 1000;
    node.scheduler = this;
    node.incoming = true;
    node.slot = incoming_.size();
    incoming_.push_back(&node);
}

void TaskScheduler::Unregister(detail::WaitNode& node) noexcept {
    if (node.scheduler != this) return;
    (node.incoming ? incoming_ : waiting_)[node.slot] = nullptr;
    node.scheduler = nullptr;
}

void TaskScheduler::Adopt(detail::TaskPromiseBase& task) noexcept {
    task.adopter_ = this;
    task.prevAdopted_ = nullptr;
    task.nextAdopted_ = background_;
    if (background_) background_->prevAdopted_ = &task;
    background_ = &task;
    ++backgroundCount_;
}

void TaskScheduler::Forget(detail::TaskPromiseBase& task) noexcept {
    if (task.adopter_ != this) return;
    if (task.prevAdopted_) task.prevAdopted_->nextAdopted_ = task.nextAdopted_;
    else background_ = task.nextAdopted_;
    if (task.nextAdopted_) task.nextAdopted_->prevAdopted_ = task.prevAdopted_;
    task.adopter_ = nullptr;
    task.prevAdopted_ = task.nextAdopted_ = nullptr;
    --backgroundCount_;
}

void TaskScheduler::TakeIncoming() {
    for (auto* node : incoming_) {
        if (!node) continue;
        node->incoming = false;
        node->slot = waiting_.size();
        waiting_.push_back(node);
    }
    incoming_.clear();
}

void TaskScheduler::Tick(const TaskClock& clock) {
    if (ticking_) throw NotSupportedError("TaskScheduler::Tick was called from inside a tick; tick once per frame, from the frame loop.");
    ticking_ = true;
    clock_ = clock;
    nowMicros_[0] = Micros(clock.Seconds(TimeKind::Scaled));
    nowMicros_[1] = Micros(clock.Seconds(TimeKind::Unscaled));
    TakeIncoming();
    // Compacts the list in place while walking it. Resuming a task may begin
    // waits (they go to incoming_) or end others (their slots turn null).
    std::size_t kept = 0;
    for (std::size_t i = 0; i < waiting_.size(); ++i) {
        auto* node = waiting_[i];
        if (!node) continue;
        waiting_[i] = nullptr;
        // Owners first: no condition of a task whose owner is gone is tested,
        // and its frames are freed at the first tick after the owner died.
        bool alive = node->promise->ChainAlive();
        if (alive && !Ended(*node)) {
            waiting_[kept] = node;
            node->slot = kept++;
            continue;
        }
        node->scheduler = nullptr;
        if (alive) Resume(*node);
        else node->promise->StopChain();  // may destroy the node's frame
    }
    waiting_.resize(kept);
    ticking_ = false;
}

bool TaskScheduler::Ended(detail::WaitNode& node) {
    if (node.token.IsCancellationRequested()) {
        node.result = false;
        return true;
    }
    node.result = true;
    switch (node.kind) {
        case detail::WaitNode::Kind::NextFrame:
            return clock_.frame > node.startFrame;
        case detail::WaitNode::Kind::Delay:
            return clock_.frame > node.startFrame &&
                   nowMicros_[node.timeKind == TimeKind::Scaled ? 0 : 1] >= node.endMicros;
        case detail::WaitNode::Kind::Until:
            try {
                return node.predicate();
            } catch (...) {
                node.error = std::current_exception();
                return true;
            }
    }
    return false;
}

void TaskScheduler::Resume(detail::WaitNode& node) {
    if (!node.promise->ChainAlive()) {
        node.promise->StopChain();  // may destroy the node's frame
        return;
    }
    node.frame.resume();
}

}  // namespace engine
