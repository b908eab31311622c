#pragma once
// IStateController: the controller of one state. The machine holds it without
// owning it (a plain pointer): the controller, typically a component, must stay
// alive for as long as the machine may enter or leave its state, that is until
// the machine's owner has called Dispose.

#include <memory>

#include "statemachine/state_data.h"

namespace Orvane::StateMachine {

class IStateController {
public:
    virtual ~IStateController() = default;

    // Called once the state has been entered, after the controller's injectable
    // fields received this visit's exit token. `data` is what the state's
    // enter-data producer made; empty if it has none or it returned none.
    virtual void OnEntered(std::shared_ptr<EnterDataBase> data) = 0;

    // Called while the state is left, after the exit token has been cancelled.
    // The result (may be empty) becomes the transition record's ExitData.
    virtual std::shared_ptr<ExitDataBase> OnExited() = 0;
};

}  // namespace Orvane::StateMachine
