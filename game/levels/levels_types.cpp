#include "game/levels/levels_types.h"

#include "engine/data/type_registry.h"
#include "game/levels/ambient_motion.h"
#include "game/levels/board_edge_anchor.h"
#include "game/levels/coin_settings.h"
#include "game/levels/game_settings.h"
#include "game/levels/palette_settings.h"
#include "game/levels/skin_catalogue.h"

void RegisterLevelsTypes() {
    engine::TypeRegistry::RegisterAsset<GameSettings>();
    engine::TypeRegistry::RegisterAsset<DebugSettings>();
    engine::TypeRegistry::RegisterAsset<LevelsSettings>();
    engine::TypeRegistry::RegisterAsset<LocationsSettings>();
    engine::TypeRegistry::RegisterAsset<PaletteSettings>();
    engine::TypeRegistry::RegisterAsset<CoinSettings>();
    engine::TypeRegistry::RegisterAsset<SkinCatalogue>();
    engine::TypeRegistry::RegisterComponent<PaletteApplier>();
    engine::TypeRegistry::RegisterComponent<BoardEdgeAnchor>();
    engine::TypeRegistry::RegisterComponent<AmbientMotion>();
}
