/*
 * Mark checks Enabled first, then reads the wall clock and the monotonic clock one after the other
 * and prints both on one stderr line.
 */
#include "app/start_trace.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace StartTrace {

bool Enabled() noexcept {
    // Evaluated once, at the first call, so later changes to the environment have no effect; any
    // value starting with '0' means off.
    static const bool enabled = [] {
        const char* value = std::getenv("DEFLECT_START_TRACE");
        return value && *value && *value != '0';
    }();
    return enabled;
}

void Mark(const char* phase) noexcept {
    if (!Enabled()) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const double ms = static_cast<double>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) / 1000.0;
    timespec mono{};
    clock_gettime(CLOCK_MONOTONIC, &mono);
    std::fprintf(stderr, "start-trace %s unix_ms=%.3f mono=%ld.%06ld\n", phase, ms, mono.tv_sec, mono.tv_nsec / 1000);
}

}  // namespace StartTrace
