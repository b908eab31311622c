#pragma once
// StartTask: runs a task in the background under a name and, optionally, an
// owner. The owner test is asked before every resumption of the task (and of
// any task it awaits); once it answers false the task's frames are destroyed
// without being resumed, locals included, so a sequence of an object that has
// gone never runs on into freed memory. An owner that is dead already starts
// nothing.
//
// `body` is a callable returning a task (often a coroutine lambda); it is kept
// alive inside the task until the task ends, so its captures stay valid.
//     StartTask("Gates.End", *this, [this]() -> Task { ... });   // owned by a component

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/component.h"
#include "engine/tasks/task.h"

namespace engine {

namespace detail {

template <class F>
Task RunOwned(TaskOwner& /*owner*/, F body) {
    co_await body();
}

}  // namespace detail

template <class F>
void StartTask(std::string name, std::function<bool()> ownerAlive, F&& body) {
    if (ownerAlive && !ownerAlive()) return;
    detail::TaskOwner owner{std::move(name), std::move(ownerAlive)};
    // The handle is dropped at once: the task runs on in the background.
    detail::RunOwned(owner, std::decay_t<F>(std::forward<F>(body)));
}

// A background task owned by a component: never resumed once it is destroyed.
template <class F>
void StartTask(std::string name, const Component& owner, F&& body) {
    ObjectId id = owner.Id();
    StartTask(std::move(name), [id] { return Object::IsAlive(id); }, std::forward<F>(body));
}

// A background task with a name for the log and no owner.
template <class F>
void StartTask(std::string name, F&& body) {
    StartTask(std::move(name), std::function<bool()>(), std::forward<F>(body));
}

}  // namespace engine
