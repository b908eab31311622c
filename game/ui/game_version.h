#pragma once
// The game's version as the build names it ("0.1"), shown on the settings panel.

const char* GameVersion();
