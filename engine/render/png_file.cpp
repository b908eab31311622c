#include "engine/render/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "engine/base/errors.h"

namespace engine {

void WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba) {
    if (size.x <= 0 || size.y <= 0 ||
        rgba.size() != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)
        throw Error("The picture for '" + path + "' has no pixels or the wrong number of them.");
    // The last row in memory is the top of the picture.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4))
        throw Error("The picture could not be written to '" + path + "'; check that its folder exists and is writable.");
}

}  // namespace engine
