#include "game/ball/power_types.h"

#include "engine/data/type_registry.h"
#include "game/ball/power_select.h"
#include "game/ball/power_slider.h"

void RegisterPowerTypes() {
    engine::TypeRegistry::RegisterComponent<States::PowerSelect>();
    engine::TypeRegistry::RegisterComponent<PowerSlider>();
}
