#pragma once
// The per-state record that a StateMachine drives: the state's transitions, its
// entry and exit sequences, its enter-data producer and exit-data consumer, its
// controller, an active flag and the exit token of the current visit.
//
// Entry (OnEnter), unless the state is already active:
//   active; entry actions in order; a new exit token; the token is injected into
//   the controller's marked fields (see dependency_container.h) and a controller
//   implementing IDependencyInjectionCompleteHandler is told; the enter-data
//   producer runs; its result is written to the record and handed to OnEntered.
// Exit (OnExit), unless it is not forced and the state is inactive or the change
//   leads back to the state itself:
//   exit actions in order (the token is still live); inactive; the token is
//   cancelled and discarded; the controller's OnExited; its result is written to
//   the record's ExitData; the exit-data consumer runs.
// An error raised by an action, guard, producer, consumer or controller
// propagates and the steps behind it do not run: an error in an entry action
// leaves the state active without an exit token, one in an exit action leaves it
// active with its token live.

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/cancellation.h"
#include "engine/base/delegate.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "statemachine/dependency_container.h"
#include "statemachine/dependency_injection_complete_handler.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"
#include "statemachine/text_form.h"
#include "statemachine/transition.h"
#include "statemachine/transition_state.h"

namespace Orvane::StateMachine {

template <class TState, class TTrigger>
class IStateRepresentation {
public:
    using TransitionType = ITransition<TState, TTrigger>;
    using EnterDataProducer = StateDataDelegate<TransitionType>;
    using ExitDataConsumer = engine::ActionOf<TransitionType&>;

    virtual ~IStateRepresentation() = default;

    virtual const TState& state() const = 0;
    // The triggers this state has transitions for, in the order first permitted.
    virtual const std::vector<TTrigger>& permittedTriggers() const = 0;

    // Appends a transition for `trigger`; neither argument is validated.
    virtual void AddTransition(TTrigger trigger, TState state, typename TransitionState<TState>::Guard condition) = 0;
    // The first transition for `trigger` whose guard passes, or null if none does.
    // KeyNotFoundError "No transition present for trigger X" if the state has no
    // transition for `trigger` at all. The pointer is valid until the next AddTransition.
    virtual const TransitionState<TState>* GetTransitionState(const TTrigger& trigger) const = 0;

    // The entry and exit sequences above; `forced` runs the exit whatever the active flag says.
    virtual void OnEnter(TransitionType& transition) = 0;
    virtual void OnExit(TransitionType& transition, bool forced) = 0;

    // MissingArgumentError for an empty action; NotSupportedError for an action
    // already in that list (same function on the same instance).
    virtual void AddEntryAction(engine::Action action) = 0;
    virtual void AddExitAction(engine::Action action) = 0;
    // MissingArgumentError for an empty action; otherwise replaces the previous one.
    virtual void SetEntryStateData(EnterDataProducer action) = 0;
    virtual void SetExitData(ExitDataConsumer action) = 0;

    // True if `state` equals the represented state.
    virtual bool Includes(const TState& state) const = 0;
};

template <class TState, class TTrigger>
class StateRepresentation final : public IStateRepresentation<TState, TTrigger> {
    using Base = IStateRepresentation<TState, TTrigger>;

public:
    using typename Base::EnterDataProducer;
    using typename Base::ExitDataConsumer;
    using typename Base::TransitionType;
    using Guard = typename TransitionState<TState>::Guard;
    // Triggers with their transitions, in the order the triggers were first permitted.
    using TransitionTable = std::vector<std::pair<TTrigger, std::vector<TransitionState<TState>>>>;

    // `controller` may be null; it is not owned (see IStateController).
    StateRepresentation(TState state, IStateController* controller)
        : state_(std::move(state)), controller_(controller) {}

    const TState& state() const override { return state_; }
    IStateController* Controller() const { return controller_; }
    const TransitionTable& transitions() const { return _ownTransitions; }
    const std::vector<TTrigger>& permittedTriggers() const override { return permittedTriggers_; }
    // True from the start of an entry until the end of the matching exit.
    bool IsActive() const { return _isActive; }
    // The exit token of the current visit; the empty token while the state is not active.
    engine::CancellationToken ExitToken() const {
        return exitStateCancellation ? exitStateCancellation->Token() : engine::CancellationToken::None();
    }

    void AddTransition(TTrigger trigger, TState state, Guard condition) override {
        auto* list = Find(_ownTransitions, trigger);
        if (!list) {
            permittedTriggers_.push_back(trigger);
            _ownTransitions.emplace_back(std::move(trigger), std::vector<TransitionState<TState>>{});
            list = &_ownTransitions.back().second;
        }
        list->emplace_back(std::move(state), std::move(condition));
    }

    const TransitionState<TState>* GetTransitionState(const TTrigger& trigger) const override {
        if (!Find(_ownTransitions, trigger)) {
            throw engine::KeyNotFoundError("No transition present for trigger " + TextOf(trigger));
        }
        // Guards run one at a time, in order, until one passes. The list is looked
        // up afresh and the guard copied for each, so a guard may add transitions.
        for (std::size_t i = 0; i < Find(_ownTransitions, trigger)->size(); ++i) {
            const Guard condition = (*Find(_ownTransitions, trigger))[i].Condition();
            if (condition.IsEmpty() || condition()) return &(*Find(_ownTransitions, trigger))[i];
        }
        return nullptr;
    }

    void OnEnter(TransitionType& transition) override {
        if (_isActive) return;
        _isActive = true;
        RunInOrder(_entryActions);
        exitStateCancellation.emplace();
        InjectToController();
        std::shared_ptr<EnterDataBase> data = entryDataAction ? entryDataAction(transition) : nullptr;
        transition.SetEnterDataBase(data);
        if (controller_) controller_->OnEntered(std::move(data));
    }

    void OnExit(TransitionType& transition, bool forced) override {
        if (!forced && (!_isActive || Includes(transition.destination()))) return;
        RunInOrder(_exitActions);
        _isActive = false;
        if (exitStateCancellation) {
            exitStateCancellation->Cancel();  // work waiting on this visit's token stops here
            exitStateCancellation->Dispose();
            exitStateCancellation.reset();
        }
        std::shared_ptr<ExitDataBase> data = controller_ ? controller_->OnExited() : nullptr;
        transition.SetExitData(std::move(data));
        if (exitDataAction) exitDataAction(transition);
    }

    void AddEntryAction(engine::Action action) override { Add(_entryActions, std::move(action), "entryActions"); }
    void AddExitAction(engine::Action action) override { Add(_exitActions, std::move(action), "exitActions"); }

    void SetEntryStateData(EnterDataProducer action) override {
        RequireAction(action);
        entryDataAction = std::move(action);
    }
    void SetExitData(ExitDataConsumer action) override {
        RequireAction(action);
        exitDataAction = std::move(action);
    }

    bool Includes(const TState& state) const override { return state == state_; }

private:
    template <class A>
    static void RequireAction(const A& action) {
        if (!action) throw engine::MissingArgumentError("action", "Action parameter must not be null");
    }

    static void Add(std::vector<engine::Action>& list, engine::Action action, const char* listName) {
        RequireAction(action);
        if (std::find(list.begin(), list.end(), action) != list.end()) {
            throw engine::NotSupportedError("Action " + action.ToString() + " is already added to " + listName);
        }
        list.push_back(std::move(action));
    }

    // The transition list of `trigger` in `table` (const or not), or null.
    template <class Table>
    static auto* Find(Table& table, const TTrigger& trigger) {
        for (auto& entry : table)
            if (entry.first == trigger) return &entry.second;
        return static_cast<decltype(&table.front().second)>(nullptr);
    }

    // Actions added while the list runs take effect from the next entry or exit.
    static void RunInOrder(const std::vector<engine::Action>& actions) {
        const std::size_t count = actions.size();
        for (std::size_t i = 0; i < count; ++i) {
            const engine::Action action = actions[i];  // a copy: the list may grow while it runs
            action();
        }
    }

    void InjectToController() {
        if (controller_) InjectTo(*controller_);
    }

    // Writes the exit token into every injectable field of `target`'s run-time type.
    void InjectTo(IStateController& target) {
        const std::type_index type(typeid(target));
        void* object = dynamic_cast<void*>(&target);
        for (const auto& field : DependencyInjection::DependencyContainer::GetInjectableFields(type)) {
            engine::CancellationToken dependency = GetDependency(field.fieldTypeId);
            if (!dependency.CanBeCanceled()) {
                engine::Log::Warning("Unmet dependency for " + DependencyInjection::DependencyContainer::TypeName(type) +
                                     "." + field.name + " (" + field.fieldType + ")");
            }
            field.setValue(object, dependency);
        }
        if (auto* handler = dynamic_cast<DependencyInjection::IDependencyInjectionCompleteHandler*>(&target)) {
            handler->HandleDependencyInjectionComplete();
        }
    }

    // The only dependency a state supplies, whatever the field asks for: the
    // current visit's exit token (empty only outside a visit).
    engine::CancellationToken GetDependency(std::type_index /*fieldType*/) const { return ExitToken(); }

    TransitionTable _ownTransitions;
    std::vector<TTrigger> permittedTriggers_;
    bool _isActive = false;
    std::vector<engine::Action> _entryActions;
    std::vector<engine::Action> _exitActions;
    EnterDataProducer entryDataAction;
    ExitDataConsumer exitDataAction;
    TState state_;
    IStateController* controller_;
    std::optional<engine::CancellationTokenSource> exitStateCancellation;
};

}  // namespace Orvane::StateMachine
