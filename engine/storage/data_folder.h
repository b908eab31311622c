#pragma once
// The folder where the game keeps what it writes (stored settings, the
// analytics queue). Native builds only.
//
// The folder is chosen in this order (the command line names it for one run,
// so it wins over the environment):
//   1. the override set by the game (its --data-dir option), kept by the
//      running engine (Engine::Current(); Path, SetOverride and Override
//      raise NotSupportedError without one);
//   2. the DEFLECT_DATA_DIR environment variable, when set and not empty;
//   3. the platform's per-user data folder for the game, from SDL
//      (for example ~/.local/share/Deflect/Deflect on Linux).
// Main thread only.

#include <filesystem>

namespace engine {

class DataFolder {
public:
    // The chosen folder, created (with its parents) when missing. Throws
    // engine::Error, naming the folder and the reason, when no folder can be
    // found or made.
    static std::filesystem::path Path();
    // The same choice with `override` in place of the engine's: for what has
    // to happen before the engine exists (the game locks its folder first).
    static std::filesystem::path PathFor(const std::filesystem::path& override);

    // Wins over DEFLECT_DATA_DIR. An empty path clears it.
    static void SetOverride(std::filesystem::path path);
    static const std::filesystem::path& Override();
};

}  // namespace engine
