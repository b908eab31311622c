#include "game/flow/game_types.h"

#include "engine/data/type_registry.h"
#include "game/ball/ball_types.h"
#include "game/ball/power_types.h"
#include "game/building/building_flow_types.h"
#include "game/building/building_types.h"
#include "game/flow/game_root.h"
#include "game/flow/level_preparer.h"
#include "game/levels/level_builder.h"
#include "game/levels/levels_types.h"
#include "game/ui/game_ui_types.h"
#include "game/ui/presentation_types.h"

void RegisterGameTypes() {
    RegisterLevelsTypes();
    RegisterBallTypes();
    RegisterPowerTypes();
    RegisterBuildingTypes();
    RegisterBuildingFlowTypes();
    RegisterPresentationTypes();
    RegisterGameUiTypes();
    engine::TypeRegistry::RegisterComponent<LevelBuilder>();
    engine::TypeRegistry::RegisterComponent<GameRoot>();
    engine::TypeRegistry::RegisterComponent<LevelPreparer>();
}
