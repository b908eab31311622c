#include "engine/platform/web/web_layered_backend.h"

#include "engine/platform/web/web_platform.h"

namespace engine {
namespace {

std::unique_ptr<GlRenderBackend> MakeScene(WebPlatform& page) {
    page.UseSceneContext();
    return std::make_unique<GlRenderBackend>();
}

std::unique_ptr<GlRenderBackend> MakeInterface(WebPlatform& page) {
    page.UseInterfaceContext();
    GlRenderSettings settings;
    settings.windowClearColor = glm::vec4(0.0f);  // the scene shows through
    auto backend = std::make_unique<GlRenderBackend>(settings);
    // No scene of its own: the batches go straight onto the canvas.
    backend->SetSceneScale(1.0f, false);
    return backend;
}

}  // namespace

WebLayeredBackend::WebLayeredBackend(WebPlatform& page)
    : page_(page), scene_(MakeScene(page)), interface_(MakeInterface(page)) {
    scene_->SetSceneScale(1.0f, true);
    page_.UseSceneContext();
}

WebLayeredBackend::~WebLayeredBackend() {
    page_.UseInterfaceContext();
    interface_.reset();
    page_.UseSceneContext();
    scene_.reset();
}

void WebLayeredBackend::SetSceneScale(float scale, bool multisample) {
    page_.SetSceneScale(scale);
    // The canvas is the scene's target at every scale: its backend draws it whole.
    scene_->SetSceneScale(1.0f, multisample);
    // A resized canvas starts empty.
    scene_->Invalidate();
}

float WebLayeredBackend::SceneScale() const noexcept { return page_.SceneScale(); }

void WebLayeredBackend::Invalidate() noexcept {
    scene_->Invalidate();
    interface_->Invalidate();
}

void WebLayeredBackend::BeginFrame(glm::ivec2 screenSize) {
    page_.UseSceneContext();
    scene_->BeginFrame(page_.SceneSize());
    page_.UseInterfaceContext();
    interface_->BeginFrame(screenSize);
    batches_ = 0;
}

void WebLayeredBackend::DrawView(const ViewDraw& view) {
    if (view.target) {
        page_.UseInterfaceContext();
        interface_->DrawView(view);
    } else {
        page_.UseSceneContext();
        scene_->DrawView(view);
    }
}

void WebLayeredBackend::DrawScreen(const ScreenBatch& batch) {
    if (batch.vertices.empty() || batch.indices.empty()) return;
    page_.UseInterfaceContext();
    interface_->DrawScreen(batch);
    ++batches_;
}

void WebLayeredBackend::EndFrame() {
    page_.UseSceneContext();
    scene_->EndFrame();
    page_.UseInterfaceContext();
    interface_->EndFrame();
    changed_ = scene_->LastFrameChanged() || interface_->LastFrameChanged();
    if (batches_ == 0 && lastBatches_ > 0) {
        // The interface went away: a frame without batches keeps the last
        // picture in a GlRenderBackend, but over a live scene it must go.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        changed_ = true;
        ++interfaceFrames_;
    } else if (interface_->LastFrameChanged()) {
        ++interfaceFrames_;
    }
    if (scene_->LastFrameChanged()) ++sceneFrames_;
    lastBatches_ = batches_;
    page_.UseSceneContext();
}

}  // namespace engine
