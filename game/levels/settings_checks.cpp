// The values the game's settings assets must hold for every level to be
// playable: the rules of CheckValues for each of them. A value outside them is
// refused when its file is read, naming the file and the field.

#include <cmath>
#include <optional>
#include <string>

#include "engine/physics/layer_mask.h"
#include "game/levels/game_settings.h"
#include "game/levels/levels_settings.h"
#include "game/levels/locations_settings.h"

namespace {

// Far beyond any tuning: a speed above it makes no playable level.
constexpr float kMostSpeed = 1000.0f;

std::string At(const std::string& list, std::size_t index, const char* field = nullptr) {
    return list + "/" + std::to_string(index) + (field ? std::string("/") + field : std::string());
}

// The engine names a few layers below 8 itself; the game's own start at 8.
constexpr int kFirstGameLayer = 8;

bool AnyGameLayerNamed() {
    for (int layer = kFirstGameLayer; layer < 32; ++layer)
        if (!engine::LayerMask::LayerToName(layer).empty()) return true;
    return false;
}

}  // namespace

void GameSettings::CheckValues(std::vector<engine::FieldFault>& faults) const {
    // (Missing catalogues are the level builder's to report: it says which one.)
    const ::BallSettings& ball = BallSettings;
    if (!std::isfinite(ball.MinSpeed) || ball.MinSpeed <= 0.0f || ball.MinSpeed > kMostSpeed)
        faults.push_back({"/BallSettings/MinSpeed", "is " + std::to_string(ball.MinSpeed) +
                                                        "; the slowest launch is above 0 and at most 1000"});
    if (!std::isfinite(ball.MaxSpeed) || ball.MaxSpeed < ball.MinSpeed || ball.MaxSpeed > kMostSpeed)
        faults.push_back({"/BallSettings/MaxSpeed", "is " + std::to_string(ball.MaxSpeed) +
                                                        "; the fastest launch is at least MinSpeed and at most 1000"});
    if (ball.BlockLayer.empty())
        faults.push_back({"/BallSettings/BlockLayer", "is empty: the ball finds no block on no layer"});
    for (std::size_t i = 0; i < ball.BlockLayer.size(); ++i)
        if (ball.BlockLayer[i].empty())
            faults.push_back({At("/BallSettings/BlockLayer", i), "is empty: it names a physics layer"});
}

std::optional<engine::FieldFault> GameSettings::UnknownBlockLayer() const {
    if (!AnyGameLayerNamed()) return std::nullopt;  // no physics layers set up (a test without physics)
    for (std::size_t i = 0; i < BallSettings.BlockLayer.size(); ++i)
        if (engine::LayerMask::NameToLayer(BallSettings.BlockLayer[i]) < 0)
            return engine::FieldFault{At("/BallSettings/BlockLayer", i), "names no physics layer"};
    return std::nullopt;
}

void DebugSettings::CheckValues(std::vector<engine::FieldFault>& faults) const {
    if (Index < 0) faults.push_back({"/Index", "is " + std::to_string(Index) + "; a catalogue position is 0 or more"});
    if (LocationIndex < 0)
        faults.push_back({"/LocationIndex", "is " + std::to_string(LocationIndex) + "; a location index is 0 or more"});
}

void LevelsSettings::CheckValues(std::vector<engine::FieldFault>& faults) const {
    if (Levels.empty()) faults.push_back({"/Levels", "is empty: the game needs at least one level"});
    for (std::size_t i = 0; i < Levels.size(); ++i) {
        if (Levels[i].Scene.IsEmpty()) faults.push_back({At("/Levels", i, "Scene"), "names no scene"});
        if (Levels[i].Location.IsEmpty()) faults.push_back({At("/Levels", i, "Location"), "names no location scene"});
        if (!std::isfinite(Levels[i].CameraY)) faults.push_back({At("/Levels", i, "CameraY"), "is not a number"});
    }
}

void LocationsSettings::CheckValues(std::vector<engine::FieldFault>& faults) const {
    if (Locations.empty()) faults.push_back({"/Locations", "is empty: the game needs at least one location"});
    for (std::size_t i = 0; i < Locations.size(); ++i) {
        if (Locations[i].Scene.IsEmpty()) faults.push_back({At("/Locations", i, "Scene"), "names no scene"});
        if (Locations[i].LevelsToUnlock < 0)
            faults.push_back({At("/Locations", i, "LevelsToUnlock"),
                              "is " + std::to_string(Locations[i].LevelsToUnlock) + "; it is 0 or more"});
    }
}
