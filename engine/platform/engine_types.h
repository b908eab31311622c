#pragma once
// Registers every component and asset type of the engine's modules with the
// type registry, so that scene files, prefabs and Instantiate can make them.
// Safe to call more than once.

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
