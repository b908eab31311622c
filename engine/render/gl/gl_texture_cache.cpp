#include "engine/render/gl/gl_texture_cache.h"

#include "engine/render/image_texture.h"
#include "engine/render/render_texture.h"

namespace engine {
namespace {

GLuint NewTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

GlTextureCache::~GlTextureCache() { Clear(); }

GLuint GlTextureCache::Sampled(const Texture* texture) {
    if (auto* target = RenderTexture::Of(texture)) return Target(*target).ColorTexture();
    auto* image = ImageTexture::Of(texture);
    if (!image) {
        if (!white_) {
            white_ = NewTexture();
            const std::uint8_t pixel[4] = {255, 255, 255, 255};
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        }
        return white_;
    }
    Entry& entry = textures_[image->Id()];
    if (!entry.texture) entry.texture = NewTexture();
    if (entry.version != image->Version()) {
        glBindTexture(GL_TEXTURE_2D, entry.texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image->Width(), image->Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image->Pixels().data());
        entry.version = image->Version();
    }
    return entry.texture;
}

GlFramebuffer& GlTextureCache::Target(const RenderTexture& texture) {
    Entry& entry = textures_[texture.Id()];
    if (!entry.target) entry.target = std::make_unique<GlFramebuffer>();
    entry.target->Ensure(GlFramebufferDesc{texture.Size(), 0, texture.HasDepthBuffer()});
    return *entry.target;
}

void GlTextureCache::Delete(Entry& entry) {
    if (entry.texture) glDeleteTextures(1, &entry.texture);
    entry.texture = 0;
    entry.target.reset();
}

void GlTextureCache::ReleaseDead() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (Object::Find(it->first)) {
            ++it;
        } else {
            Delete(it->second);
            it = textures_.erase(it);
        }
    }
}

void GlTextureCache::Clear() {
    for (auto& [id, entry] : textures_) Delete(entry);
    textures_.clear();
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

}  // namespace engine
