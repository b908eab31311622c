#pragma once

// Registers the power selection's components (States::PowerSelect, PowerSlider) with the type registry.
void RegisterPowerTypes();
