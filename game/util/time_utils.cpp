#include "game/util/time_utils.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace Utility::TimeUtils {

std::int32_t GetCurrentTime() {
    // system_clock counts from 1970-01-01 00:00 UTC on every platform we build for.
    const std::chrono::duration<double> since =
        std::chrono::system_clock::now().time_since_epoch();
    const double seconds = std::trunc(since.count());
    constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
    constexpr double kSmallest = std::numeric_limits<std::int32_t>::min();
    if (seconds >= kLargest) return std::numeric_limits<std::int32_t>::max();
    if (seconds <= kSmallest) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(seconds);
}

}  // namespace Utility::TimeUtils
