#include "engine/storage/data_folder.h"

#ifndef __EMSCRIPTEN__
#include <SDL_error.h>
#include <SDL_filesystem.h>
#include <SDL_stdinc.h>
#endif

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/base/errors.h"
#include "engine/core/engine.h"

namespace engine {

namespace {

constexpr const char* kEnvironmentVariable = "DEFLECT_DATA_DIR";
#ifndef __EMSCRIPTEN__
constexpr const char* kOrganisation = "Deflect";
constexpr const char* kApplication = "Deflect";
#endif

// The running engine's override.
class DataFolderService final : public EngineService {
public:
    explicit DataFolderService(Engine&) {}
    std::filesystem::path override;
};

std::filesystem::path& OverridePath() { return Engine::Current().Service<DataFolderService>().override; }

std::filesystem::path PlatformFolder() {
#ifdef __EMSCRIPTEN__
    // A folder in memory: the browser build keeps what it stores in the
    // page's local storage instead (BrowserSettingsBackend, BrowserAnalyticsQueue).
    return "/deflect-data";
#else
    char* pref = SDL_GetPrefPath(kOrganisation, kApplication);
    if (!pref) {
        throw Error(std::string("Cannot find the folder for the game's data: ") + SDL_GetError() +
                    ". Set " + kEnvironmentVariable + " or pass --data-dir to name a writable folder.");
    }
    std::filesystem::path path(pref);
    SDL_free(pref);
    return path;
#endif
}

std::filesystem::path ChosenFolder(const std::filesystem::path& override) {
    if (!override.empty()) return override;
    const char* fromEnvironment = std::getenv(kEnvironmentVariable);
    if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    return PlatformFolder();
}

}  // namespace

std::filesystem::path DataFolder::Path() { return PathFor(Override()); }

std::filesystem::path DataFolder::PathFor(const std::filesystem::path& override) {
    // SDL's folder ends with a separator; drop it so that every source gives
    // the same shape of path.
    std::filesystem::path folder = ChosenFolder(override);
    if (!folder.has_filename()) folder = folder.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        std::string reason = error ? error.message() : "a file of that name is in the way";
        throw Error("Cannot create the data folder " + folder.string() + ": " + reason +
                    ". Set " + kEnvironmentVariable + " or pass --data-dir to name a writable folder.");
    }
    return folder;
}

void DataFolder::SetOverride(std::filesystem::path path) {
    OverridePath() = std::move(path);
}

const std::filesystem::path& DataFolder::Override() {
    return OverridePath();
}

}  // namespace engine
