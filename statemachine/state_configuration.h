#pragma once
// The fluent configuration handle of one state. Every call after
// stateRepresentation() returns the same handle, so calls chain:
//   machine.Configure(GameStates::Loading, &preparer)
//       .Permit(GameTriggers::Loaded, GameStates::Building)
//       .OnEnter(engine::Action::Method<&GameRoot::OnLoading>(this));
// Each call that takes an action rejects an empty one with MissingArgumentError
// (parameter "action", "action parameter must not be null") before the
// representation sees it. Calls made while the machine runs take effect at once.

#include <memory>
#include <utility>

#include "engine/base/delegate.h"
#include "engine/base/errors.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_representation.h"

namespace Orvane::StateMachine {

template <class TState, class TTrigger>
class StateMachine;

template <class TState, class TTrigger>
class IStateConfiguration {
public:
    using Representation = IStateRepresentation<TState, TTrigger>;
    using EnterDataProducer = typename Representation::EnterDataProducer;
    using ExitDataConsumer = typename Representation::ExitDataConsumer;

    virtual ~IStateConfiguration() = default;

    virtual Representation& stateRepresentation() const = 0;
    // Adds an unguarded transition to `state` for `trigger`. The destination need
    // not be configured yet; firing towards an unconfigured state is the error.
    // Permitting a trigger again adds a transition behind the first, which wins.
    virtual IStateConfiguration& Permit(TTrigger trigger, TState state) = 0;
    // Marks this state as the machine's any-state (at most one; engine::Error otherwise).
    virtual IStateConfiguration& SetAsAnyState() = 0;
    virtual IStateConfiguration& OnEnter(engine::Action action) = 0;
    virtual IStateConfiguration& OnGetStateData(EnterDataProducer action) = 0;
    virtual IStateConfiguration& OnExit(engine::Action action) = 0;
    virtual IStateConfiguration& OnExitData(ExitDataConsumer action) = 0;
};

template <class TState, class TTrigger>
class StateConfiguration final : public IStateConfiguration<TState, TTrigger> {
    using Base = IStateConfiguration<TState, TTrigger>;

public:
    using typename Base::EnterDataProducer;
    using typename Base::ExitDataConsumer;
    using typename Base::Representation;
    using Machine = StateMachine<TState, TTrigger>;

    StateConfiguration(Machine& machine, TState state, IStateController* controller)
        : machine_(&machine),
          representation_(std::make_unique<StateRepresentation<TState, TTrigger>>(std::move(state), controller)) {}

    Machine& machine() const { return *machine_; }
    Representation& stateRepresentation() const override { return *representation_; }

    Base& Permit(TTrigger trigger, TState state) override {
        representation_->AddTransition(std::move(trigger), std::move(state), {});
        return *this;
    }
    Base& SetAsAnyState() override {
        machine_->SetAnyState(*representation_);
        return *this;
    }
    Base& OnEnter(engine::Action action) override {
        RequireAction(action);
        representation_->AddEntryAction(std::move(action));
        return *this;
    }
    Base& OnGetStateData(EnterDataProducer action) override {
        RequireAction(action);
        representation_->SetEntryStateData(std::move(action));
        return *this;
    }
    Base& OnExit(engine::Action action) override {
        RequireAction(action);
        representation_->AddExitAction(std::move(action));
        return *this;
    }
    Base& OnExitData(ExitDataConsumer action) override {
        RequireAction(action);
        representation_->SetExitData(std::move(action));
        return *this;
    }

private:
    template <class A>
    static void RequireAction(const A& action) {
        if (!action) throw engine::MissingArgumentError("action", "action parameter must not be null");
    }

    Machine* machine_;
    std::unique_ptr<Representation> representation_;
};

}  // namespace Orvane::StateMachine
