#pragma once
// GlTextureCache: the GPU copies of textures, keyed by the texture's ObjectId.
// An ImageTexture is uploaded on first use and again when its Version() moves
// on; a RenderTexture becomes a single-sampled framebuffer whose colour
// texture is what samplers read. ReleaseDead() drops the copies whose texture
// no longer exists. A 1 × 1 white texture stands in for "no texture".

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/object.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_framebuffer.h"

namespace engine {

class RenderTexture;
class Texture;

class GlTextureCache {
public:
    GlTextureCache() = default;
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The GL texture to sample for `texture` (nullptr: white).
    GLuint Sampled(const Texture* texture);
    // The framebuffer that holds a render texture's picture, made on first use.
    GlFramebuffer& Target(const RenderTexture& texture);
    void ReleaseDead();
    void Clear();

private:
    struct Entry {
        GLuint texture = 0;  // image textures
        std::uint64_t version = 0;
        std::unique_ptr<GlFramebuffer> target;  // render textures
    };
    static void Delete(Entry& entry);

    std::unordered_map<ObjectId, Entry> textures_;
    GLuint white_ = 0;
};

}  // namespace engine
