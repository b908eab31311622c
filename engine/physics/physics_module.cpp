#include "engine/physics/physics_module.h"

#include "engine/data/resources.h"
#include "engine/data/type_registry.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_layer_settings.h"
#include "engine/physics/sphere_collider.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::RegisterComponent<BoxCollider>();
    TypeRegistry::RegisterComponent<SphereCollider>();
    TypeRegistry::RegisterComponent<CapsuleCollider>();
    TypeRegistry::RegisterComponent<CharacterController>();
    TypeRegistry::RegisterAsset<PhysicsLayerSettings>();
}

int ApplyPhysicsLayerSettings() {
    const std::vector<PhysicsLayerSettings*> found = Resources::LoadAll<PhysicsLayerSettings>();
    for (const PhysicsLayerSettings* settings : found) settings->Apply();
    return static_cast<int>(found.size());
}

void InstallPhysics() {
    RegisterPhysicsTypes();
    ApplyPhysicsLayerSettings();
}

}  // namespace engine
