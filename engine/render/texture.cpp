#include "engine/render/texture.h"

#include "engine/base/errors.h"

namespace engine {
namespace {

glm::ivec2 CheckedSize(const std::string& name, int width, int height) {
    if (width <= 0 || height <= 0)
        throw NotSupportedError("Texture '" + name + "' needs a positive width and height; got " +
                                std::to_string(width) + " x " + std::to_string(height) + ".");
    return {width, height};
}

}  // namespace

Texture::Texture(std::string name, int width, int height) : Texture(std::move(name), width, height, Kind::Plain) {}

Texture::Texture(std::string name, int width, int height, Kind kind)
    : Object(std::move(name)), size_(CheckedSize(Name(), width, height)), kind_(kind) {}

void Texture::SetSize(int width, int height) { size_ = CheckedSize(Name(), width, height); }

}  // namespace engine
