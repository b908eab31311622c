#pragma once
// The locations levels are played in, addressed by 0-based index.

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scene_reference.h"
#include "engine/data/asset.h"

class LocationData {
public:
    engine::SceneReference Scene;
    engine::Ref<engine::Object> Icon;
    int LevelsToUnlock = 0;

    void Reflect(engine::FieldVisitor& v) {
        v.Field("Scene", Scene);
        v.Field("Icon", Icon);
        v.Field("LevelsToUnlock", LevelsToUnlock);
    }
};

class LocationsSettings : public engine::SettingsAsset {
    DEFLECT_TYPE(LocationsSettings)
public:
    std::vector<LocationData> Locations;
    void Reflect(engine::FieldVisitor& v) override { v.Field("Locations", Locations); }
    // At least one location; each names its scene and unlocks at 0 or more levels.
    void CheckValues(std::vector<engine::FieldFault>& faults) const override;
};
