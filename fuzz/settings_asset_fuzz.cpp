// Settings assets on any bytes: a bad file ends in one engine::Error; any
// other exception, a crash or a sanitizer report is a finding.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/data/assets.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzWorld& world = fuzz::FuzzWorld::Get();
    world.Write("assets/settings/fuzz_input.asset", bytes);
    auto engine = world.NewEngine();
    try {
        engine::Assets::LoadObject("assets/settings/fuzz_input.asset");
    } catch (const engine::Error&) {
    }
    return 0;
}
