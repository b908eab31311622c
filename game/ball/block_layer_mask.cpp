#include "game/ball/block_layer_mask.h"

#include "engine/base/errors.h"
#include "engine/physics/layer_mask.h"
#include "game/levels/game_settings.h"

std::uint32_t BlockLayerMask() {
    const GameSettings* settings = GameSettings::Instance();
    if (!settings)
        throw engine::NullReferenceError(
            "There are no game settings; the block layers are named in GameSettings.BallSettings.BlockLayer.");
    return engine::LayerMask::GetMask(settings->BallSettings.BlockLayer);
}
