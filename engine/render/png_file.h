#pragma once
// Writing a picture as a PNG file (screenshots, test output).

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

}  // namespace engine
