#pragma once
// Wall-clock time stamps.

#include <cstdint>

namespace Utility::TimeUtils {

// Whole seconds since 1970-01-01 00:00 UTC, truncated toward zero. From
// 2038-01-19 03:14:08 UTC on, when the seconds no longer fit in 32 bits, the
// result stays at the largest 32-bit value.
std::int32_t GetCurrentTime();

}  // namespace Utility::TimeUtils
