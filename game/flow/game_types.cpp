#include "game/flow/game_types.h"

#include "engine/data/type_registry.h"
#include "game/flow/game_root.h"
#include "game/levels/level_builder.h"
#include "game/levels/levels_types.h"

void RegisterGameTypes() {
    RegisterLevelsTypes();
    engine::TypeRegistry::RegisterComponent<LevelBuilder>();
    engine::TypeRegistry::RegisterComponent<GameRoot>();
}
