#pragma once
// ImageTexture: a texture whose pixels live in memory (RGBA, 8 bits a channel,
// rows from the bottom up), for images and font atlases. Version() grows with
// every change so that a backend knows when to upload again.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/render/texture.h"

namespace engine {

class ImageTexture : public Texture {
public:
    // Every pixel starts transparent black.
    ImageTexture(std::string name, int width, int height);
    std::string_view TypeName() const override { return "ImageTexture"; }
    // `texture` as an ImageTexture, or nullptr.
    static const ImageTexture* Of(const Texture* texture) noexcept {
        return texture && texture->TextureKind() == Kind::Image ? static_cast<const ImageTexture*>(texture) : nullptr;
    }

    // Width × Height × 4 bytes.
    const std::vector<std::uint8_t>& Pixels() const noexcept { return pixels_; }
    // Replaces every pixel; throws NotSupportedError when the size is not Width × Height × 4.
    void SetPixels(std::vector<std::uint8_t> rgba);
    // The pixels, to change in place (same size); MarkChanged then makes one
    // new version of all the changes, for the renderers to upload.
    std::vector<std::uint8_t>& EditPixels() noexcept { return pixels_; }
    void MarkChanged() noexcept { ++version_; }
    // Channels in 0..1, clamped. Throws std::out_of_range outside the image.
    void SetPixel(int x, int y, const glm::vec4& color);
    glm::vec4 GetPixel(int x, int y) const;

    std::uint64_t Version() const noexcept { return version_; }

private:
    std::size_t Offset(int x, int y) const;

    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 1;
};

}  // namespace engine
