// The page hands in a sound that arrives after the start (the music, which
// the first frame does not wait for; engine/audio/late_sound.h). Browser
// build only: the page calls deflect_late_sound_arrived once per file with
// its project path and bytes (in the module's memory, freed by the page).

#include <exception>
#include <string>

#include <emscripten.h>

#include "engine/audio/late_sound.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"

extern "C" EMSCRIPTEN_KEEPALIVE int deflect_late_sound_arrived(const char* path, const char* bytes, int size) {
    if (!path || !bytes || size < 0 || !engine::Engine::CurrentOrNull()) return 0;
    try {
        engine::DeliverLateSound(path, std::string(bytes, static_cast<std::size_t>(size)));
        return 1;
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("A sound that came after the start is not played: ") + e.what());
        return 0;
    }
}
