#pragma once
// The bookkeeping every task's coroutine frame carries: who awaits it, who owns
// it, how it ended. Internal to the tasks module; game code uses TaskOf/Task,
// the waits and StartTask.
//
// Ownership of a frame, in one place:
// * a TaskOf handle owns its frame until it lets go (destructor, move-assign);
// * letting go of a finished task destroys the frame (an exception nobody read
//   is logged first); letting go of a task that runs and was never awaited
//   hands the frame to the current TaskScheduler ("fire and forget"), which
//   destroys it when the task finishes or when the scheduler goes away; letting
//   go of a task that was awaited (its awaiter's frame is being destroyed)
//   destroys it together with that awaiter; letting go of a task while
//   another task awaits it leaves the frame to that awaiter;
// * a chain of tasks awaiting each other is stopped as a whole when any owner
//   on it is dead (see ChainAlive / StopChain).
//
// Owners: a coroutine whose first parameter is a component (the object of a
// member coroutine counts) is owned by that component; StartTask gives one
// explicitly. Other tasks have no owner of their own.

#include <exception>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/block_pool.h"
#include "engine/tasks/coroutine.h"

namespace engine {

class Component;
class TaskScheduler;

namespace detail {

// The name of the function a promise is made in: the coroutine's own name.
struct CoroutineName {
    explicit CoroutineName(const char* text = __builtin_FUNCTION()) : text(text) {}
    const char* text;
};

// An owner given to a task explicitly (StartTask): its name for the log and
// the test that it is still alive.
struct TaskOwner {
    std::string name;
    std::function<bool()> alive;
};

// Waits for several tasks (WhenAll). A child reports its end through it.
class TaskJoin {
public:
    // Returns the coroutine to resume next: the awaiter once every child has
    // finished, else a no-op. May destroy the calling child's frame.
    virtual coro::coroutine_handle<> ChildFinished() noexcept = 0;

protected:
    ~TaskJoin() = default;
};

class TaskPromiseBase {
public:
    // The compiler first tries to make a task's promise from the coroutine's
    // own parameters; these constructors are how a task finds its owner.
    TaskPromiseBase() noexcept = default;
    // A coroutine whose first parameter is a TaskOwner takes it as its owner.
    template <class... A>
    explicit TaskPromiseBase(TaskOwner& owner, A&...) {
        SetOwner(owner);
    }
    // A component's member coroutine, or one whose first parameter is a
    // component: alive while that component is.
    template <class Self, class... A, class = std::enable_if_t<std::is_base_of_v<Component, Self>>>
    explicit TaskPromiseBase(Self& owner, A&...) {
        SetOwner(static_cast<const Component&>(owner));
    }
    ~TaskPromiseBase();
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    // Coroutine frames live in the BlockPool, so that starting a task while
    // a level runs costs no heap allocation (TaskService reserves room).
    static void* operator new(std::size_t size) { return BlockPool::Allocate(size); }
    static void operator delete(void* frame, std::size_t size) noexcept { BlockPool::Free(frame, size); }

    // Tasks start at once and run until their first real wait.
    coro::suspend_never initial_suspend() noexcept { return {}; }

    // A finished task hands control to whoever waits for it. Natively that is
    // a symmetric transfer (await_suspend returns the next coroutine). The
    // browser's WebAssembly has no tail calls, so there the next coroutine is
    // resumed from inside a void await_suspend instead: this frame counts as
    // suspended by then, so the resumed code may destroy it, and nothing here
    // touches it afterwards.
    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
#ifdef DEFLECT_TASKS_RESUME_IN_PLACE
        template <class P>
        void await_suspend(coro::coroutine_handle<P> self) noexcept {
            coro::coroutine_handle<> next = self.promise().Finish();
            next.resume();
        }
#else
        template <class P>
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<P> self) noexcept {
            return self.promise().Finish();
        }
#endif
        void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }

    void unhandled_exception() noexcept { exception_ = std::current_exception(); }

    // The name given to StartTask; else "<component type>.<function>" for a
    // task owned by a component; else the coroutine function's name.
    std::string Name() const;
    bool IsDone() const noexcept { return done_; }
    bool IsStopped() const noexcept { return stopped_; }

    // Makes `awaiter` the one task resumed (through `continuation`) when this
    // one finishes. While linked, a handle that lets go of this task sets
    // `*takeOver` instead of freeing the frame: the awaiter frees it later.
    // Raises NotSupportedError when it already has an awaiter, Error when it
    // was stopped and so will never finish.
    void LinkAwaiter(TaskPromiseBase& awaiter, coro::coroutine_handle<> continuation, bool* takeOver);
    // Like LinkAwaiter, but the end is reported to `join`.
    void LinkJoin(TaskPromiseBase& awaiter, TaskJoin& join);
    // Undoes either link; harmless when there is none.
    void Unlink() noexcept;

    // Marks the outcome as seen and raises the task's exception, if any.
    void RethrowIfFailed();

    // The handle owner lets go of the frame (see the ownership rules above).
    static void Release(coro::coroutine_handle<> frame, TaskPromiseBase& promise) noexcept;

    // True when no task on the chain from this one out to the outermost
    // awaiting task was stopped or has a dead owner.
    bool ChainAlive() noexcept;
    // Ends the chain without resuming any of it: the outermost task's frame is
    // destroyed when it runs in the background (which destroys every frame it
    // awaits, locals included); a task still held by a handle is marked stopped
    // instead and its frame is freed when the handle lets go.
    void StopChain() noexcept;

protected:
    void SetOwner(TaskOwner& owner);
    void SetOwner(const Component& owner);
    void SetFrame(coro::coroutine_handle<> frame, CoroutineName name) noexcept {
        frame_ = frame;
        functionName_ = name.text;
    }

private:
    friend class engine::TaskScheduler;

    coro::coroutine_handle<> Finish() noexcept;
    void Detach() noexcept;
    void LogFailure() noexcept;
    bool OwnerAlive() noexcept;

    coro::coroutine_handle<> frame_;
    TaskPromiseBase* awaiter_ = nullptr;    // the task that awaits this one
    coro::coroutine_handle<> continuation_;  // awaiter_'s frame, for a plain await
    TaskJoin* join_ = nullptr;              // or the WhenAll that awaits it
    bool* takeOver_ = nullptr;              // the awaiter's claim on the frame
    std::exception_ptr exception_;
    const char* functionName_ = "task";
    std::string givenName_;
    std::string ownerType_;
    std::function<bool()> ownerAlive_;

    bool done_ = false;
    bool observed_ = false;  // the outcome was read (so an exception is not logged)
    bool awaited_ = false;   // some awaiter linked to it at some point
    bool stopped_ = false;   // its chain was stopped while a handle held it

    // Membership of the scheduler's list of background tasks.
    TaskScheduler* adopter_ = nullptr;
    TaskPromiseBase* prevAdopted_ = nullptr;
    TaskPromiseBase* nextAdopted_ = nullptr;
};

}  // namespace detail
}  // namespace engine
