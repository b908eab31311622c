#include "game/ball/power_types.h"

#include "engine/data/type_registry.h"
#include "game/ball/power_select.h"
#include "game/ball/power_slider.h"
#include "game/ui/hint_motion.h"
#include "game/ui/orientation_layout.h"
#include "game/ui/slide_in.h"
#include "game/ui/press_sound.h"

void RegisterPowerTypes() {
    engine::TypeRegistry::RegisterComponent<States::PowerSelect>();
    engine::TypeRegistry::RegisterComponent<PowerSlider>();
    // The slider's prefab sounds its release and moves its hint hand.
    engine::TypeRegistry::RegisterComponent<UI::PressSound>();
    engine::TypeRegistry::RegisterComponent<HintMotion>();
    // On a screen wider than tall it stands up and down beside the board.
    engine::TypeRegistry::RegisterComponent<OrientationLayout>();
    // It comes in from the edge at each power phase.
    engine::TypeRegistry::RegisterComponent<UI::SlideIn>();
}
