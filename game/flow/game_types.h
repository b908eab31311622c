#pragma once

// Registers every component and settings-asset type of the game with the type
// registry (scene files, prefabs and cloning need them). Safe to call more than once.
void RegisterGameTypes();
