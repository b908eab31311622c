#pragma once
// Texture: an image asset of a known size in pixels. It is the common base of
// every texture kind (loaded images, render textures); the UI's raw images and
// sprites refer to it by Ref<Texture>. The pixels themselves belong to the
// render module, which derives its own kinds from this class.

#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

class Texture : public Object {
public:
    // A negative width or height is stored as 0.
    Texture(std::string name, int width, int height) : Object(std::move(name)) { SetSize(width, height); }

    std::string_view TypeName() const override { return "Texture"; }

    int Width() const noexcept { return width_; }
    int Height() const noexcept { return height_; }

protected:
    void SetSize(int width, int height) noexcept {
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
    }

private:
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
