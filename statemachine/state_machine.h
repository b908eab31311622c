#pragma once
// StateMachine<TState, TTrigger>: a small finite-state machine over any state and
// trigger types that are copyable, default-constructible, compare by == and have
// a text form (text_form.h).
//
// Use: construct it with a name; Configure every state and chain its calls; mark
// at most one state SetAsAnyState; Start once; Fire triggers; Dispose when the
// owner goes away. Destroying the machine runs no exit step: call Dispose first.
//
// Firing. A trigger the current state does not permit (neither itself nor the
// any-state) is logged as "<name> '<trigger>' trigger is not configured for
// '<state>' state." and dropped. Otherwise the current state's first transition
// whose guard passes is taken; if the state has no transition of its own for the
// trigger, the any-state's is. If every guard fails, nothing happens (the
// any-state is not consulted). A change exits the old state, enters the new one,
// then sets currentState and logs "SM <name>; CURRENT STATE <state>": during the
// change, actions and controllers still read the old state. A transition from a
// state to itself neither exits nor re-enters it; it is still logged.
//
// Re-entrance. A trigger fired while another is being processed (from an action,
// a controller, a data producer or consumer) waits in the fire queue and is
// processed after the current change has completed, in firing order, against the
// state reached by then. Start does not go through the queue: a trigger fired
// while the initial state is entered is processed at once, nested inside Start,
// after the "State Machine (<name> Started <state>" line.
//
// Errors. An error raised by an action, guard, controller, producer or consumer,
// or by a transition towards a state that was never configured (raised before
// any exit step), leaves Fire, Start or Dispose to the caller. When it leaves
// Fire, the trigger being processed and every trigger still waiting behind it
// are dropped and the queue is empty again: the waiting triggers were fired in
// reaction to a change that did not complete, so replaying them later would act
// on a stale situation. The next Fire is processed at once, against the state in
// which the error left the machine (currentState only changes once a change has
// fully completed).
//
// Main thread only; no locks.

#include <concepts>
#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "statemachine/dependency_container.h"
#include "statemachine/state_configuration.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_representation.h"
#include "statemachine/text_form.h"
#include "statemachine/transition.h"

namespace Orvane::StateMachine {

template <class TState, class TTrigger>
class StateMachine {
    static_assert(std::copyable<TState> && std::equality_comparable<TState> && std::default_initializable<TState>,
                  "A state type must be copyable, default-constructible and compare by ==");
    static_assert(std::copyable<TTrigger> && std::equality_comparable<TTrigger> &&
                      std::default_initializable<TTrigger>,
                  "A trigger type must be copyable, default-constructible and compare by ==");

public:
    using Configuration = IStateConfiguration<TState, TTrigger>;
    using Representation = IStateRepresentation<TState, TTrigger>;

    explicit StateMachine(std::string name) : name_(std::move(name)) {}
    // Configurations point back at their machine.
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    const std::string& name() const { return name_; }

    // The configuration of `state`, created on the first call. A later call
    // returns the same configuration and ignores its controller: a state's
    // controller is fixed by its first Configure. The controller is not owned
    // (see IStateController); its type is registered for injection.
    template <class Controller>
        requires std::derived_from<Controller, IStateController>
    Configuration& Configure(TState state, Controller* controller) {
        DependencyInjection::DependencyContainer::Register<Controller>();
        return ConfigureWith(std::move(state), controller);
    }
    Configuration& Configure(TState state, std::nullptr_t = nullptr) { return ConfigureWith(std::move(state), nullptr); }

    // Sets currentState to `initState`, logs the start line and enters it.
    // NotSupportedError if the state was never configured.
    void Start(TState initState) {
        Representation& representation = GetStateRepresentation(initState);
        Transition<TState, TTrigger> transition(initState, initState, TTrigger{});
        currentState_ = std::move(initState);
        engine::Log::Info("State Machine (" + name_ + " Started " + TextOf(currentState_));
        representation.OnEnter(transition);
    }

    // Makes `stateRepresentation` the any-state. engine::Error
    // "AnyState already set: <state>" if one is set already.
    void SetAnyState(Representation& stateRepresentation) {
        if (anyState_) throw engine::Error("AnyState already set: " + TextOf(anyState_->state()));
        anyState_ = &stateRepresentation;
    }

    // Processes `trigger` now, or queues it if another trigger is being processed.
    void Fire(TTrigger trigger) {
        const bool busy = !fireQueue_.empty();
        fireQueue_.push_back(std::move(trigger));
        if (busy) return;  // the Fire lower on the stack will reach it
        try {
            do {
                const TTrigger head = fireQueue_.front();  // stays queued while processed
                FireTrigger(head);
                fireQueue_.pop_front();
            } while (!fireQueue_.empty());
        } catch (...) {
            fireQueue_.clear();
            throw;
        }
    }

    // The default TState value until Start.
    const TState& currentState() const { return currentState_; }

    // The current state's triggers in the order first permitted, then the
    // any-state's that are not among them.
    std::vector<TTrigger> permittedTriggers() const {
        std::vector<TTrigger> triggers = GetStateRepresentation(currentState_).permittedTriggers();
        if (anyState_) {
            for (const auto& trigger : anyState_->permittedTriggers())
                if (!Contains(triggers, trigger)) triggers.push_back(trigger);
        }
        return triggers;
    }

    // NotSupportedError "State <state> is not configured yet so no representation
    // exists for it!" for a state never configured.
    Representation& GetStateRepresentation(const TState& state) const {
        for (const auto& [key, configuration] : _stateConfigurations)
            if (key == state) return configuration->stateRepresentation();
        throw engine::NotSupportedError("State " + TextOf(state) +
                                        " is not configured yet so no representation exists for it!");
    }

    // "<name> Current state: <state> | Permitted triggers: " and each permitted
    // trigger followed by ", " (the last one too).
    std::string ToString() const {
        std::string text = name_ + " Current state: " + TextOf(currentState_) + " | Permitted triggers: ";
        for (const auto& trigger : permittedTriggers()) text += TextOf(trigger) + ", ";
        return text;
    }

    // Forces the current state's exit (its exit actions, token cancellation and
    // controller run even if it counts as inactive). Nothing else changes: the
    // machine keeps its state, configurations and queue, and still accepts Fire.
    void Dispose() {
        Transition<TState, TTrigger> transition(currentState_, currentState_, TTrigger{});
        GetStateRepresentation(currentState_).OnExit(transition, true);
    }

private:
    Configuration& ConfigureWith(TState state, IStateController* controller) {
        for (const auto& [key, configuration] : _stateConfigurations)
            if (key == state) return *configuration;
        auto configuration = std::make_unique<StateConfiguration<TState, TTrigger>>(*this, state, controller);
        Configuration& result = *configuration;
        _stateConfigurations.emplace_back(std::move(state), std::move(configuration));
        return result;
    }

    void FireTrigger(const TTrigger& trigger) {
        const Representation& current = GetStateRepresentation(currentState_);
        const bool own = Contains(current.permittedTriggers(), trigger);
        if (!own && !(anyState_ && Contains(anyState_->permittedTriggers(), trigger))) {
            engine::Log::Info(name_ + " '" + TextOf(trigger) + "' trigger is not configured for '" +
                              TextOf(currentState_) + "' state.");
            return;
        }
        const TState oldState = currentState_;
        // The any-state is asked only when the state has no transition of its own
        // for the trigger; an error raised by a guard is not taken for that.
        const TransitionState<TState>* next =
            own ? current.GetTransitionState(trigger) : anyState_->GetTransitionState(trigger);
        if (!next) return;
        ChangeState(oldState, next->State(), trigger);
    }

    void ChangeState(TState oldState, TState newState, TTrigger trigger) {
        Representation& from = GetStateRepresentation(oldState);
        Representation& to = GetStateRepresentation(newState);
        Transition<TState, TTrigger> transition(oldState, newState, std::move(trigger));
        from.OnExit(transition, false);
        to.OnEnter(transition);
        currentState_ = std::move(newState);
        engine::Log::Info("SM " + name_ + "; CURRENT STATE " + TextOf(currentState_));
    }

    template <class T>
    static bool Contains(const std::vector<T>& values, const T& value) {
        for (const auto& v : values)
            if (v == value) return true;
        return false;
    }

    std::vector<std::pair<TState, std::unique_ptr<Configuration>>> _stateConfigurations;
    std::deque<TTrigger> fireQueue_;
    std::string name_;
    TState currentState_{};
    Representation* anyState_ = nullptr;
};

}  // namespace Orvane::StateMachine
