#pragma once
// The record of one state change. The machine creates one per change and hands
// the same record to the state that is left and to the state that is entered,
// so the leaving controller's exit data can reach the entering state.

#include <memory>
#include <utility>

#include "statemachine/state_data.h"

namespace Orvane::StateMachine {

// What the states, their data producers and consumers see of a change.
template <class TState, class TTrigger>
class ITransition {
public:
    virtual ~ITransition() = default;

    virtual const TState& destination() const = 0;
    virtual const TTrigger& trigger() const = 0;
    // Written while the destination is entered: the data handed to its controller.
    virtual void SetEnterDataBase(std::shared_ptr<EnterDataBase> data) = 0;
    // Written while the source is left: what the leaving controller returned.
    virtual const std::shared_ptr<ExitDataBase>& ExitData() const = 0;
    virtual void SetExitData(std::shared_ptr<ExitDataBase> data) = 0;
};

template <class TState, class TTrigger>
class Transition final : public ITransition<TState, TTrigger> {
public:
    // Both data fields start empty. Start and Dispose use a record whose source
    // and destination are the same state, with the default trigger value.
    Transition(TState source, TState destination, TTrigger trigger)
        : source_(std::move(source)), destination_(std::move(destination)), trigger_(std::move(trigger)) {}

    const TState& source() const { return source_; }
    const TState& destination() const override { return destination_; }
    const TTrigger& trigger() const override { return trigger_; }

    const std::shared_ptr<EnterDataBase>& enterDataBase() const { return enterDataBase_; }
    void SetEnterDataBase(std::shared_ptr<EnterDataBase> data) override { enterDataBase_ = std::move(data); }

    const std::shared_ptr<ExitDataBase>& ExitData() const override { return exitData_; }
    void SetExitData(std::shared_ptr<ExitDataBase> data) override { exitData_ = std::move(data); }

private:
    TState source_;
    TState destination_;
    TTrigger trigger_;
    std::shared_ptr<EnterDataBase> enterDataBase_;
    std::shared_ptr<ExitDataBase> exitData_;
};

}  // namespace Orvane::StateMachine
