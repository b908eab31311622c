#include "engine/render/image_texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/base/errors.h"

namespace engine {
namespace {

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

ImageTexture::ImageTexture(std::string name, int width, int height)
    : Texture(std::move(name), width, height, Kind::Image), pixels_(static_cast<std::size_t>(width) * height * 4, 0) {}

void ImageTexture::SetPixels(std::vector<std::uint8_t> rgba) {
    if (rgba.size() != pixels_.size())
        throw NotSupportedError("ImageTexture '" + Name() + "' takes " + std::to_string(pixels_.size()) +
                                " bytes of RGBA pixels; got " + std::to_string(rgba.size()) + ".");
    pixels_ = std::move(rgba);
    ++version_;
}

std::size_t ImageTexture::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= Width() || y >= Height())
        throw std::out_of_range("Pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") lies outside texture '" +
                                Name() + "'.");
    return (static_cast<std::size_t>(y) * Width() + x) * 4;
}

void ImageTexture::SetPixel(int x, int y, const glm::vec4& color) {
    std::size_t at = Offset(x, y);
    for (int c = 0; c < 4; ++c) pixels_[at + c] = ToByte(color[c]);
    ++version_;
}

glm::vec4 ImageTexture::GetPixel(int x, int y) const {
    std::size_t at = Offset(x, y);
    return glm::vec4(pixels_[at], pixels_[at + 1], pixels_[at + 2], pixels_[at + 3]) / 255.0f;
}

}  // namespace engine
