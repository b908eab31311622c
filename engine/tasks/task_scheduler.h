#pragma once
// TaskScheduler: resumes waiting tasks once per frame, at the update stage.
// The engine owns one (TaskService), ticked after the components' Update;
// tests without an engine make their own and tick it with a hand-made clock.
// * The current scheduler (Current()) is the newest living one, else the
//   running engine's: waits register with it and background tasks belong to it.
// * A tick first takes in the waits begun since the previous tick took in its
//   own, then checks every wait in the order the waits began and resumes the
//   ones that ended. A wait begun during a tick (by a task it resumed) is
//   first checked at the next tick.
// * A cancelled wait is noticed at the next tick; it resumes its task with
//   false there, never inside the Cancel call (so a Cancel made in OnDestroy
//   runs no task code). A wait whose token is already cancelled when it begins
//   does not suspend at all.
// * At every tick, before it tests a wait, the scheduler checks the owners of
//   the waiting task's await chain; when one is dead the chain's frames are
//   destroyed instead (so a wait-until condition never runs for a dead owner).
// * The destructor destroys the frames of every background task still waiting.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tasks/task_clock.h"

namespace engine {

namespace detail {
struct WaitNode;
class TaskPromiseBase;
}  // namespace detail

class TaskScheduler {
public:
    TaskScheduler();
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // The scheduler new waits and background tasks go to: the newest living
    // scheduler, else the running engine's (made on first use), else null.
    static TaskScheduler* Current();

    // Where waits read the time at which they begin. Without a source (the
    // default) a wait begins at the clock of the latest tick (all zero before
    // the first). The engine sets one that reads the frame's clock, so that a
    // wait begun early in a frame belongs to that frame.
    void SetClockSource(std::function<TaskClock()> source);
    // The clock a wait begun now would start from.
    TaskClock Now() const;

    // Resumes the tasks whose waits ended by `clock`. Raises NotSupportedError
    // when called from inside a tick.
    void Tick(const TaskClock& clock);

    // Waits currently registered (begun and not yet ended).
    std::size_t WaitCount() const noexcept;
    // Waits that end by themselves as frames pass: delays, next-frame waits and
    // cancelled waits still to be noticed. (A wait-until ends only when what it
    // tests changes, so it is not counted.)
    std::size_t TimedWaitCount() const noexcept;
    // Fire-and-forget tasks that have not finished.
    std::size_t BackgroundTaskCount() const noexcept { return backgroundCount_; }

    // For Wait and the task bookkeeping.
    void Register(detail::WaitNode& node);
    void Unregister(detail::WaitNode& node) noexcept;
    void Adopt(detail::TaskPromiseBase& task) noexcept;
    void Forget(detail::TaskPromiseBase& task) noexcept;

private:
    bool Ended(detail::WaitNode& node);
    void Resume(detail::WaitNode& node);
    void TakeIncoming();

    std::vector<detail::WaitNode*> waiting_;   // checked at every tick; null = gone
    std::vector<detail::WaitNode*> incoming_;  // begun since the current tick began
    std::function<TaskClock()> clockSource_;
    TaskClock clock_;
    std::int64_t nowMicros_[2] = {0, 0};  // clock_ in whole microseconds: scaled, unscaled
    bool ticking_ = false;
    detail::TaskPromiseBase* background_ = nullptr;  // head of the background list
    std::size_t backgroundCount_ = 0;
};

}  // namespace engine
