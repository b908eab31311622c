#pragma once
// RenderTexture: a texture that cameras draw into (a camera's target texture).
// The model remembers how often and when it was drawn into, so that code and
// tests can tell that a one-off render happened.

#include <cstdint>
#include <string>

#include "engine/core/ref.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;

// The colour format; Default is the engine's 8-bit RGBA.
enum class RenderTextureFormat { Default, Rgba8 };

class RenderTexture : public Texture {
public:
    // `depth` is the depth-buffer precision in bits: 0 (none), 16, 24 or 32.
    // Throws NotSupportedError for other depths or sizes that are not positive.
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::Default);
    std::string_view TypeName() const override { return "RenderTexture"; }
    // `texture` as a RenderTexture, or nullptr.
    static const RenderTexture* Of(const Texture* texture) noexcept {
        return texture && texture->TextureKind() == Kind::Render ? static_cast<const RenderTexture*>(texture) : nullptr;
    }

    int Depth() const noexcept { return depth_; }
    bool HasDepthBuffer() const noexcept { return depth_ > 0; }
    RenderTextureFormat Format() const noexcept { return format_; }

    // How many camera renders have drawn into this texture.
    int RenderCount() const noexcept { return renderCount_; }
    // The engine frame (Time::FrameCount) of the last render into it; 0 before any.
    std::int64_t LastRenderFrame() const noexcept { return lastRenderFrame_; }
    // The camera of the last render; empty before any or once that camera is gone.
    Ref<Camera> LastCamera() const;

private:
    friend class RenderSystem;
    void NoteRendered(Camera& camera, std::int64_t frame);

    int depth_;
    RenderTextureFormat format_;
    int renderCount_ = 0;
    std::int64_t lastRenderFrame_ = 0;
    Ref<Camera> lastCamera_;
};

}  // namespace engine
