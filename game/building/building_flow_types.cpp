#include "game/building/building_flow_types.h"

#include "engine/data/type_registry.h"
#include "game/building/build_state.h"
#include "game/building/builder_tutorial.h"
#include "game/building/hint_button.h"
#include "game/building/play_button.h"
#include "statemachine/dependency_container.h"

void RegisterBuildingFlowTypes() {
    engine::TypeRegistry::RegisterComponent<BuildState>();
    engine::TypeRegistry::RegisterComponent<BuilderTutorial>();
    engine::TypeRegistry::RegisterComponent<PlayButton>();
    engine::TypeRegistry::RegisterComponent<HintButton>();
    // The game root hands the controller to the machine through its interface,
    // so the machine cannot register the concrete type itself.
    DependencyInjection::DependencyContainer::Register<BuildState>();
}
