#pragma once

// Registers the settings-asset types of the level catalogue with the type registry.
void RegisterLevelsTypes();
