#pragma once
// Texture: an image asset of a fixed pixel size. The base of every kind of
// texture (pixel images, render textures); UI images and materials hold
// Ref<Texture>. It carries no GPU state: a backend keeps its own copy, keyed
// by the texture's id, and drops it once the texture is gone.

#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/core/object.h"

namespace engine {

class Texture : public Object {
public:
    // Throws NotSupportedError unless both sizes are positive.
    Texture(std::string name, int width, int height);
    std::string_view TypeName() const override { return "Texture"; }

    int Width() const noexcept { return size_.x; }
    int Height() const noexcept { return size_.y; }
    glm::ivec2 Size() const noexcept { return size_; }

    // Which kind of texture this is, so that per-frame code tells them apart
    // without dynamic_cast (see ImageTexture::Of, RenderTexture::Of).
    enum class Kind { Plain, Image, Render };
    Kind TextureKind() const noexcept { return kind_; }

protected:
    Texture(std::string name, int width, int height, Kind kind);
    // For kinds whose size can change; same rule as the constructor.
    void SetSize(int width, int height);

private:
    glm::ivec2 size_;
    Kind kind_ = Kind::Plain;
};

}  // namespace engine
