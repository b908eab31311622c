#pragma once
// WebLayeredBackend: the browser's RenderBackend, one GlRenderBackend for
// each of the page's two canvases (see WebPlatform):
// * the scene: the screen cameras' views, drawn straight onto the scene
//   canvas at its drawing buffer's size (the screen's times the scene
//   scale), which the browser scales up to the page;
// * the interface: the screen batches at the screen's full size, so text
//   and edges stay sharp at any scene scale, onto the transparent canvas
//   above, drawn only in a frame where they changed (the canvas keeps its
//   picture otherwise). Views into render textures (the build panel's
//   previews) are drawn in this context too, where the interface shows them.
// A frame costs the scene's pixels and the interface's triangles, with no
// full-screen copy in between.
//
// Each call makes the context of the layer it serves current. Make it while
// the page's WebPlatform lives; it must not outlive it.

#include <cstdint>
#include <memory>

#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_backend.h"

namespace engine {

class WebPlatform;

class WebLayeredBackend final : public RenderBackend {
public:
    // Compiles both layers' programs; throws engine::Error as GlRenderBackend does.
    explicit WebLayeredBackend(WebPlatform& page);
    ~WebLayeredBackend() override;
    WebLayeredBackend(const WebLayeredBackend&) = delete;
    WebLayeredBackend& operator=(const WebLayeredBackend&) = delete;

    void BeginFrame(glm::ivec2 screenSize) override;
    void DrawView(const ViewDraw& view) override;
    void DrawScreen(const ScreenBatch& batch) override;
    void EndFrame() override;

    // How finely the scene is drawn: the scene canvas's drawing buffer is
    // `scale` of the screen (see WebPlatform::SetSceneScale), multisampled
    // only with `multisample` (at full scale; below it the browser's scaling
    // smooths the picture).
    void SetSceneScale(float scale, bool multisample);
    float SceneScale() const noexcept;
    bool SceneMultisampled() const noexcept { return scene_->SceneMultisampled(); }
    // True when the last frame changed either canvas.
    bool LastFrameChanged() const noexcept { return changed_; }
    // Frames that drew the scene's canvas, and the interface's.
    std::int64_t SceneFramesDrawn() const noexcept { return sceneFrames_; }
    std::int64_t InterfaceFramesDrawn() const noexcept { return interfaceFrames_; }
    // The next frame draws both layers even if nothing changed.
    void Invalidate() noexcept;

    GlRenderBackend& Scene() noexcept { return *scene_; }
    GlRenderBackend& Interface() noexcept { return *interface_; }

private:
    WebPlatform& page_;
    std::unique_ptr<GlRenderBackend> scene_;
    std::unique_ptr<GlRenderBackend> interface_;
    int batches_ = 0;      // this frame's screen batches
    int lastBatches_ = 0;  // the last frame's
    bool changed_ = true;
    std::int64_t sceneFrames_ = 0, interfaceFrames_ = 0;
};

}  // namespace engine
