// The input-script parser on any text: a bad script ends in one
// engine::Error naming the line; a good one parses into lines whose numbers
// grow and whose times are finite and not negative.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        engine::InputScript script = engine::InputScript::Parse(text, "fuzz");
        int last = 0;
        for (const engine::InputScriptLine& line : script.Lines()) {
            if (line.lineNumber <= last || !std::isfinite(line.at) || line.at < 0) __builtin_trap();
            last = line.lineNumber;
        }
    } catch (const engine::Error&) {
    }
    return 0;
}
