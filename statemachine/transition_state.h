#pragma once
// TransitionState: one permitted destination of a trigger, with an optional
// guard. It lives at the top level, outside Orvane::StateMachine; the library's
// namespace re-exports the name, so both spellings work.

#include <utility>

#include "engine/base/delegate.h"

template <class TState>
class TransitionState {
public:
    // A parameterless guard; an empty guard always passes.
    using Guard = engine::Delegate<bool()>;

    TransitionState(TState state, Guard condition) : state_(std::move(state)), condition_(std::move(condition)) {}

    // The destination.
    const TState& State() const { return state_; }
    const Guard& Condition() const { return condition_; }

private:
    TState state_;
    Guard condition_;
};

namespace Orvane::StateMachine {
using ::TransitionState;
}  // namespace Orvane::StateMachine
