#pragma once
// The root of the game's tuning and content, and the developer's level override.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/levels/levels_settings.h"
#include "game/levels/locations_settings.h"
#include "game/util/singleton_settings_asset.h"

// The ball's tuning.
class BallSettings {
public:
    // Speeds at the lowest and highest launch power, in units per second.
    float MinSpeed = 0.0f;
    float MaxSpeed = 0.0f;
    // The physics layers block colliders lie on; the ball's ray casts test only these.
    std::vector<std::string> BlockLayer;

    void Reflect(engine::FieldVisitor& v) {
        v.Field("MinSpeed", MinSpeed);
        v.Field("MaxSpeed", MaxSpeed);
        v.Field("BlockLayer", BlockLayer);
    }
};

class GameSettings : public SingletonSettingsAsset<GameSettings> {
    DEFLECT_TYPE(GameSettings)
public:
    engine::Ref<::LevelsSettings> LevelsSettings;
    engine::Ref<::LocationsSettings> LocationsSettings;
    ::BallSettings BallSettings;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("LevelsSettings", LevelsSettings);
        v.Field("LocationsSettings", LocationsSettings);
        v.Field("BallSettings", BallSettings);
    }
    // Speeds above 0 and in order; at least one block layer, each named.
    void CheckValues(std::vector<engine::FieldFault>& faults) const override;
    // The first block layer that names no physics layer. Only meaningful once
    // the physics layers are set up, so the level builder asks, not the loader.
    std::optional<engine::FieldFault> UnknownBlockLayer() const;
};

// Read by the level builder only when the game runs as a development build.
class DebugSettings : public SingletonSettingsAsset<DebugSettings> {
    DEFLECT_TYPE(DebugSettings)
public:
    bool IsEnable = false;
    // 0-based catalogue position to play (level number Index + 1).
    int Index = 0;
    // 0-based index into the locations, used instead of the level's own location.
    int LocationIndex = 0;

    void Reflect(engine::FieldVisitor& v) override {
        v.Field("IsEnable", IsEnable);
        v.Field("Index", Index);
        v.Field("LocationIndex", LocationIndex);
    }
    // Both indices 0 or more.
    void CheckValues(std::vector<engine::FieldFault>& faults) const override;
};
