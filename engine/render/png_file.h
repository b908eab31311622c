#pragma once
// Writing a picture as a PNG file (screenshots, test output).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {

// Writes `rgba` (size.x × size.y × 4 bytes, rows from the bottom up, as GL
// reads them) to `path`, top row first as image files expect. Throws
// engine::Error naming the file when the size does not match or the file
// cannot be written.
void WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba);

// The same file, byte for byte, made in `rgba`'s own memory: the rows are
// turned and filtered where they lie, so no second picture's worth of memory
// is needed (a 1080 x 1920 screenshot is 8 MB) when `rgba` has room for
// PngSpareBytes(size) more bytes (its capacity; without it, it grows once).
// `rgba` is used up: empty afterwards, whether or not the write succeeded.
void WritePngInPlace(const std::string& path, glm::ivec2 size, std::vector<std::uint8_t>& rgba);

// The room WritePngInPlace needs beyond the pixels: a byte per row.
inline std::size_t PngSpareBytes(glm::ivec2 size) { return size.y > 0 ? static_cast<std::size_t>(size.y) : 0; }

}  // namespace engine
