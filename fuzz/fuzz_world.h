#pragma once
// The shared set-up of the data-file fuzz targets: a scratch project holding
// a copy of the shipped assets (so that a fuzzed scene can name real prefabs,
// materials and meshes), the game's types registered once, and a fresh
// engine for every input (assets are loaded once per engine, so each input
// is read anew and nothing of one input leaks into the next).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/headless/headless_world.h"

namespace fuzz {

class FuzzWorld {
public:
    // Made on first use; the scratch project lives until the process ends.
    static FuzzWorld& Get();

    // Writes `bytes` as the project file `projectPath` ("assets/scenes/fuzz.scene").
    void Write(const std::string& projectPath, std::string_view bytes) const;
    // A fresh engine with data loading and physics installed.
    std::unique_ptr<engine::HeadlessWorld> NewEngine() const;

private:
    FuzzWorld();
    std::filesystem::path root_;
};

}  // namespace fuzz
