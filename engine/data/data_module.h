#pragma once
// Installs JSON scene loading into the current engine.

namespace engine {

void InstallDataLoading();

}  // namespace engine
