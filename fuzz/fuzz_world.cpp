#include "fuzz/fuzz_world.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "engine/base/log.h"
#include "engine/data/data_module.h"
#include "engine/data/parsed_files.h"
#include "engine/data/project.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/engine_types.h"
#include "game/flow/game_types.h"

namespace fuzz {

FuzzWorld& FuzzWorld::Get() {
    static FuzzWorld world;
    return world;
}

FuzzWorld::FuzzWorld() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/deflect-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder from " + pattern);
    root_ = pattern;
    std::filesystem::copy(std::filesystem::path(DEFLECT_SOURCE_DIR) / "assets", root_ / "assets",
                          std::filesystem::copy_options::recursive);
    engine::Project::SetRoot(root_);
    engine::Log::SetConsoleEnabled(false);
    std::atexit([] { std::filesystem::remove_all(Get().root_); });
}

void FuzzWorld::Write(const std::string& projectPath, std::string_view bytes) const {
    std::ofstream(root_ / projectPath, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Two inputs of one size written within one clock tick look alike to the parse cache.
    engine::ParsedFiles::Clear();
}

std::unique_ptr<engine::HeadlessWorld> FuzzWorld::NewEngine() const {
    auto world = std::make_unique<engine::HeadlessWorld>();
    engine::InstallDataLoading();
    static const bool registered = [] {
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        return true;
    }();
    (void)registered;
    engine::InstallPhysics();
    return world;
}

}  // namespace fuzz
