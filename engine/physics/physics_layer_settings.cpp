#include "engine/physics/physics_layer_settings.h"

#include "engine/base/log.h"
#include "engine/core/layers.h"
#include "engine/physics/physics_settings.h"

namespace engine {

void PhysicsLayerSettings::LayerName::Reflect(FieldVisitor& visitor) {
    visitor.Field("layer", layer);
    visitor.Field("name", name);
}

void PhysicsLayerSettings::LayerPair::Reflect(FieldVisitor& visitor) {
    visitor.Field("a", a);
    visitor.Field("b", b);
}

void PhysicsLayerSettings::Reflect(FieldVisitor& visitor) {
    visitor.Field("layers", layers);
    visitor.Field("ignoredCollisions", ignoredCollisions);
    visitor.Field("queriesHitTriggers", queriesHitTriggers);
    visitor.Field("gravity", gravity);
}

void PhysicsLayerSettings::Apply() const {
    const std::string where = AssetPath().empty() ? std::string("physics layer settings") : AssetPath();
    for (const LayerName& entry : layers) {
        if (!IsValidLayer(entry.layer)) {
            Log::Error(where + ": layer " + std::to_string(entry.layer) + " (\"" + entry.name +
                       "\") is out of range; layers are 0 to 31. It was skipped.");
            continue;
        }
        Layers::SetLayerName(entry.layer, entry.name);
    }
    LayerCollisionMatrix matrix;
    for (const LayerPair& pair : ignoredCollisions) {
        const int a = Layers::NameToLayer(pair.a);
        const int b = Layers::NameToLayer(pair.b);
        if (a < 0 || b < 0) {
            Log::Error(where + ": the ignored collision \"" + pair.a + "\" - \"" + pair.b +
                       "\" names a layer that does not exist; name it under \"layers\". It was skipped.");
            continue;
        }
        matrix.SetCollide(a, b, false);
    }
    PhysicsSettings::SetCollisionMatrix(matrix);
    PhysicsSettings::SetQueriesHitTriggers(queriesHitTriggers);
    PhysicsSettings::SetGravity(gravity);
}

}  // namespace engine
