#pragma once
// UTF-8 decoding for text labels. A byte sequence that is not valid UTF-8
// (a stray continuation byte, a truncated or overlong sequence, a surrogate,
// a value above U+10FFFF) decodes to one U+FFFD per bad byte, so any string
// can be drawn and nothing reads past the end.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

}  // namespace engine
