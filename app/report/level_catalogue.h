#pragma once
// The game's level catalogue (assets/settings/levels.asset) as the report
// needs it: each level's scene name, its location's scene name, its place.

#include <filesystem>
#include <vector>

#include "app/collector/event_store.h"

// Throws engine::Error naming the file and what is wrong with it.
std::vector<CatalogueLevel> ReadLevelCatalogue(const std::filesystem::path& file);
