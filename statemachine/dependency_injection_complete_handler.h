#pragma once
// Implemented by a controller that wants to know when its injectable fields have
// been set. The state calls it on every entry, after the fields are written and
// before the controller's OnEntered, also when the controller marks no field.

namespace DependencyInjection {

class IDependencyInjectionCompleteHandler {
public:
    virtual ~IDependencyInjectionCompleteHandler() = default;
    virtual void HandleDependencyInjectionComplete() = 0;
};

}  // namespace DependencyInjection
