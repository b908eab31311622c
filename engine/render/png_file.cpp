#include "engine/render/png_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

#include "engine/base/errors.h"

namespace engine {
namespace {

void CheckSize(const std::string& path, glm::ivec2 size, std::size_t bytes) {
    if (size.x <= 0 || size.y <= 0 ||
        bytes != static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)
        throw Error("The picture for '" + path + "' has no pixels or the wrong number of them.");
}

[[noreturn]] void CannotWrite(const std::string& path) {
    throw Error("The picture could not be written to '" + path + "'; check that its folder exists and is writable.");
}

}  // namespace

void WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba) {
    CheckSize(path, size, rgba.size());
    // The last row in memory is the top of the picture.
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4)) CannotWrite(path);
}

// What stbi_write_png does, with its filtered rows written over the pixels
// instead of into a buffer of their own: the rows are turned top first, then
// filtered from the last to the first. Row j's filtered bytes (a filter byte
// and the row) go to j × (stride + 1), at or after where row j itself began:
// they cover only rows already filtered, never row j - 1, which row j - 1's
// filter still reads. Each row's filter is chosen as stb chooses it, so the
// file is the same.
void WritePngInPlace(const std::string& path, glm::ivec2 size, std::vector<std::uint8_t>& rgba) {
    std::vector<std::uint8_t> pixels;
    pixels.swap(rgba);
    CheckSize(path, size, pixels.size());
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4, rows = static_cast<std::size_t>(size.y);
    {
        std::vector<std::uint8_t> swap(stride);
        for (std::size_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
            std::memcpy(swap.data(), &pixels[top * stride], stride);
            std::memcpy(&pixels[top * stride], &pixels[bottom * stride], stride);
            std::memcpy(&pixels[bottom * stride], swap.data(), stride);
        }
    }
    pixels.resize((stride + 1) * rows);
    stbi_flip_vertically_on_write(0);
    std::vector<signed char> line(stride);
    for (std::size_t j = rows; j-- > 0;) {
        const int y = static_cast<int>(j);
        int best = 0, bestValue = 0x7fffffff;
        for (int type = 0; type < 5; ++type) {
            stbiw__encode_png_line(pixels.data(), static_cast<int>(stride), size.x, size.y, y, 4, type, line.data());
            int estimate = 0;
            for (signed char c : line) estimate += std::abs(c);
            if (estimate < bestValue) bestValue = estimate, best = type;
        }
        if (best != 4)
            stbiw__encode_png_line(pixels.data(), static_cast<int>(stride), size.x, size.y, y, 4, best, line.data());
        pixels[j * (stride + 1)] = static_cast<std::uint8_t>(best);
        std::memmove(&pixels[j * (stride + 1) + 1], line.data(), stride);
    }
    int zlen = 0;
    std::unique_ptr<unsigned char, decltype(&std::free)> zlib(
        stbi_zlib_compress(pixels.data(), static_cast<int>(pixels.size()), &zlen, stbi_write_png_compression_level),
        &std::free);
    std::vector<std::uint8_t>().swap(pixels);
    if (!zlib) CannotWrite(path);

    // The chunks as stbi_write_png_to_mem lays them out.
    std::vector<unsigned char> out(8 + 12 + 13 + 12 + static_cast<std::size_t>(zlen) + 12);
    unsigned char* o = out.data();
    const unsigned char signature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    std::memcpy(o, signature, 8);
    o += 8;
    stbiw__wp32(o, 13);
    stbiw__wptag(o, "IHDR");
    stbiw__wp32(o, size.x);
    stbiw__wp32(o, size.y);
    *o++ = 8;
    *o++ = 6;  // RGBA
    *o++ = 0;
    *o++ = 0;
    *o++ = 0;
    stbiw__wpcrc(&o, 13);
    stbiw__wp32(o, zlen);
    stbiw__wptag(o, "IDAT");
    std::memcpy(o, zlib.get(), static_cast<std::size_t>(zlen));
    o += zlen;
    zlib.reset();
    stbiw__wpcrc(&o, zlen);
    stbiw__wp32(o, 0);
    stbiw__wptag(o, "IEND");
    stbiw__wpcrc(&o, 0);

    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) CannotWrite(path);
    const bool written = std::fwrite(out.data(), 1, out.size(), file) == out.size();
    if (std::fclose(file) != 0 || !written) CannotWrite(path);
}

}  // namespace engine
