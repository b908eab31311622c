// deflect-verdicts: the start-up content check run once at build time, over
// the project's assets (the project is found as the game finds it), written
// as the verdicts the game ships beside its executable:
//
//   deflect-verdicts OUT_FILE
//
// Every scene is built and every asset loaded, exactly as the game's own check
// does. Broken files are verdicts too: they are listed on stderr and written,
// and the exit code is still 0 (the game then reports them as it always has).
// Exits 1 when the file cannot be written.

#include <cstdio>
#include <exception>
#include <memory>

#include "engine/analytics/analytics_client.h"
#include "engine/core/engine.h"
#include "engine/data/content_check.h"
#include "engine/data/data_module.h"
#include "engine/data/project.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/engine_types.h"
#include "engine/platform/headless/headless_platform.h"
#include "engine/storage/memory_settings_backend.h"
#include "engine/storage/stored_settings.h"
#include "game/flow/game_types.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: deflect-verdicts OUT_FILE\n");
        return 2;
    }
    try {
        engine::Engine engine(std::make_unique<engine::HeadlessPlatform>(), engine::EngineOptions{});
        engine::InstallDataLoading();
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::InstallPhysics();
        engine::StoredSettings::SetBackend(std::make_unique<engine::MemorySettingsBackend>());
        engine::AnalyticsClient::Install(nullptr);
        if (!engine::ContentCheck::MakePackaged(argv[1])) {
            std::fprintf(stderr, "deflect-verdicts: could not write %s\n", argv[1]);
            return 1;
        }
        for (const engine::ContentFault& fault : engine::ContentCheck::Faults())
            std::fprintf(stderr, "deflect-verdicts: broken: %s\n", fault.message.c_str());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "deflect-verdicts: %s (project %s)\n", e.what(), engine::Project::Root().string().c_str());
        return 1;
    }
}
