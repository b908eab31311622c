#pragma once
// The data a state hands to its controller on entry, and the data a controller
// hands back when its state is left. Both travel as shared pointers that may be
// empty. Concrete data types derive from these bases; a receiver recovers its
// type with std::dynamic_pointer_cast, which is why the bases are polymorphic.

#include <memory>

#include "engine/base/delegate.h"

namespace Orvane::StateMachine {

class EnterDataBase {
public:
    virtual ~EnterDataBase() = default;
};

class ExitDataBase {
public:
    virtual ~ExitDataBase() = default;
};

// An enter-data producer: makes a state's enter data from the transition record
// of the change that enters the state. It may return an empty pointer.
template <class T>
using StateDataDelegate = engine::Delegate<std::shared_ptr<EnterDataBase>(T& transition)>;

}  // namespace Orvane::StateMachine
