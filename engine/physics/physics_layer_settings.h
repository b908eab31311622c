#pragma once
// PhysicsLayerSettings: the settings asset that names the game's layers and
// says which of them pass through each other:
//
//   {"type": "PhysicsLayerSettings", "fields": {
//     "layers": [{"layer": 8, "name": "Ground"}, {"layer": 9, "name": "Input"}],
//     "ignoredCollisions": [{"a": "Input", "b": "Ball"}],
//     "queriesHitTriggers": true,
//     "gravity": [0, -9.81, 0]}}

#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/data/asset.h"

namespace engine {

class PhysicsLayerSettings : public SettingsAsset {
    DEFLECT_TYPE(PhysicsLayerSettings)
public:
    struct LayerName {
        int layer = 0;
        std::string name;
        void Reflect(FieldVisitor& visitor);
    };
    struct LayerPair {
        std::string a, b;
        void Reflect(FieldVisitor& visitor);
    };

    std::vector<LayerName> layers;
    std::vector<LayerPair> ignoredCollisions;
    bool queriesHitTriggers = true;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    void Reflect(FieldVisitor& visitor) override;

    // Names the listed layers (the others keep their names), makes every
    // pair of layers collide but the ignored pairs, and sets the trigger
    // query setting and gravity. A layer number outside 0..31 or a pair
    // naming an unknown layer is reported in the error log and skipped.
    void Apply() const;
};

}  // namespace engine
