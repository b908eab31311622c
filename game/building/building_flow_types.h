#pragma once

// Registers the Building phase's controller, the builder tutorial and the play
// button with the type registry, and the controller's injectable exit token
// with the dependency container.
void RegisterBuildingFlowTypes();
