#pragma once
// A value from outside (a stored text, a replay code, a key of a damaged file)
// echoed in a log line or an error message. Echoed() keeps such a line short
// and harmless however bad the value is:
//   - at most kEchoedBytes bytes of the value are kept (never cutting a UTF-8
//     sequence in two); a longer value ends in "... (N bytes in all)";
//   - control characters (below 0x20, and 0x7f) are written as escapes:
//     \n, \r, \t, or \xNN, so the line stays one line and cannot steer a terminal.
// Portable; no dependencies.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kEchoedBytes = 200;

std::string Echoed(std::string_view value);

}  // namespace engine
