#include "engine/render/render_texture.h"

#include "engine/base/errors.h"
#include "engine/render/camera.h"

namespace engine {
namespace {

int CheckedDepth(int depth) {
    if (depth != 0 && depth != 16 && depth != 24 && depth != 32)
        throw NotSupportedError("A render texture's depth buffer takes 0, 16, 24 or 32 bits; got " +
                                std::to_string(depth) + ".");
    return depth;
}

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depth, RenderTextureFormat format)
    : Texture("RenderTexture", width, height, Kind::Render), depth_(CheckedDepth(depth)), format_(format) {}

Ref<Camera> RenderTexture::LastCamera() const { return lastCamera_; }

void RenderTexture::NoteRendered(Camera& camera, std::int64_t frame) {
    ++renderCount_;
    lastRenderFrame_ = frame;
    lastCamera_ = &camera;
}

}  // namespace engine
