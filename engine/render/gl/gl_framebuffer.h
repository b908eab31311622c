#pragma once
// GlFramebuffer: an offscreen framebuffer of one size. Either multisampled
// (colour and depth renderbuffers, drawn into and then resolved with a blit)
// or single-sampled with an RGBA8 colour texture that can be sampled or read
// back, with an optional depth renderbuffer.

#include <glm/vec2.hpp>

#include "engine/render/gl/gl.h"

namespace engine {

struct GlFramebufferDesc {
    glm::ivec2 size{0};
    // 0: single-sampled, the colour is a texture.
    int samples = 0;
    bool depth = true;
};

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer() { Release(); }
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // (Re)creates the buffers unless they already match `desc`. Throws engine::Error
    // when the driver reports the framebuffer incomplete.
    void Ensure(const GlFramebufferDesc& desc);
    void Release();

    bool IsValid() const noexcept { return framebuffer_ != 0; }
    GLuint Handle() const noexcept { return framebuffer_; }
    // The colour texture of a single-sampled framebuffer (0 otherwise).
    GLuint ColorTexture() const noexcept { return colorTexture_; }
    const GlFramebufferDesc& Desc() const noexcept { return desc_; }

private:
    GlFramebufferDesc desc_;
    GLuint framebuffer_ = 0;
    GLuint colorTexture_ = 0;
    GLuint colorBuffer_ = 0;
    GLuint depthBuffer_ = 0;
};

}  // namespace engine
