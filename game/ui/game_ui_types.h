#pragma once

// Registers the interface components (UIRoot, UI::ResultScreen, SoundSwitcher) with the type registry.
void RegisterGameUiTypes();
