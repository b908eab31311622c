// The scene and prefab loader on any bytes: a bad file must end in one
// engine::Error (the loader's DataError) and leave nothing behind; any other
// exception, a crash or a sanitizer report is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/data/assets.h"
#include "engine/data/json_scene_loader.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzWorld& world = fuzz::FuzzWorld::Get();
    world.Write("assets/scenes/fuzz_input.scene", bytes);
    world.Write("assets/prefabs/fuzz_input.prefab", bytes);
    auto engine = world.NewEngine();
    try {
        engine::JsonSceneLoader::CheckSceneFile("assets/scenes/fuzz_input.scene");
    } catch (const engine::Error&) {
    }
    try {
        engine::Assets::LoadPrefab("assets/prefabs/fuzz_input.prefab");
    } catch (const engine::Error&) {
    }
    return 0;
}
