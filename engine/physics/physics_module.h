#pragma once
// Puts physics into a game: call InstallPhysics() once the engine exists and
// before the first scene loads.

namespace engine {

// Registers the collider and controller components and the layer settings
// asset with the type registry, so that scene and prefab files can name them.
void RegisterPhysicsTypes();

// Applies every PhysicsLayerSettings asset under the resources folder, in
// path order; returns how many there were. Without one, the layers keep
// their names and every pair of layers collides.
int ApplyPhysicsLayerSettings();

// Both of the above.
void InstallPhysics();

}  // namespace engine
