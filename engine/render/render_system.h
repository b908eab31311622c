#pragma once
// RenderSystem: the running engine's render model (an engine service). It
// knows the enabled cameras, lights, renderers, particle systems and trails,
// builds each camera's view (culling by layer mask and view volume, draw
// order, lighting) and hands it to the installed RenderBackend.
//
// Frame hooks it adds: particle simulation in the update stage (after frame
// tweens), trail recording in the late-update stage, and in the render stage
// (only when the platform draws) BeginFrame + every enabled camera at
// hook_order::kRenderCameras, then EndFrame at kRenderEndFrame, after the
// interface has drawn its screen batches at hook_order::kRenderUi.
//
// Components register themselves (OnEnable / OnDisable); game code uses the
// components and Camera::Render, and tools or platforms install a backend.

#include <memory>
#include <vector>

#include <glm/vec4.hpp>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"

namespace engine {

class Camera;
class Light;
class MeshRenderer;
class NullRenderBackend;
class ParticleSystem;
class RenderTexture;
class TrailRenderer;

class RenderSystem final : public EngineService {
public:
    static constexpr int kParticleHookOrder = 300;  // update stage, after frame tweens
    static constexpr int kTrailHookOrder = 100;     // late-update stage
    static constexpr int kRenderEndFrame = 900;     // render stage, after the interface

    explicit RenderSystem(Engine& engine);
    ~RenderSystem() override;

    // The running engine's render system, made on first use. Throws
    // NotSupportedError when no engine runs.
    static RenderSystem& Current();
    // The running engine's render system if it exists (for teardown paths).
    static RenderSystem* CurrentOrNull();

    RenderBackend& Backend() noexcept { return *backend_; }
    // Installs a backend; nullptr installs a fresh NullRenderBackend. The
    // pictures the old one held in render textures are drawn again by the new
    // one at the start of its first frame, each by the camera that drew it
    // last (so a backend made again after the graphics context was lost shows
    // the same previews).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    // The installed backend when it is the null backend, else nullptr.
    NullRenderBackend* NullBackend() noexcept;

    glm::vec4 Ambient() const noexcept { return ambient_; }
    void SetAmbient(const glm::vec4& color) noexcept { ambient_ = color; }
    // Drawn where a renderer has no material: white, lit.
    const Material& DefaultMaterial() const noexcept { return *defaultMaterial_; }

    // See Camera::Main.
    Camera* MainCamera() const;
    // The light that shades the scene (the first enabled), or nullptr.
    Light* MainLight() const;
    // Enabled cameras in the order they were enabled.
    std::vector<Camera*> Cameras() const;

    // True while an effect changes by itself from frame to frame: a particle
    // system that plays or still has particles, a trail whose ribbon still shows.
    bool IsAnimating() const;

    // One camera's view as it would be drawn now.
    ViewDraw BuildView(Camera& camera) const;
    // The same into `view`, reusing its room (the render pass allocates nothing).
    void BuildView(Camera& camera, ViewDraw& view) const;
    // Draws one camera now and notes it on its target texture.
    void RenderCamera(Camera& camera);
    // The render stage's camera pass: BeginFrame, then every enabled camera.
    void RenderFrame();

    // Registration, called by the components from OnEnable and OnDisable.
    void Add(Camera& camera);
    void Remove(Camera& camera);
    void Add(Light& light);
    void Remove(Light& light);
    void Add(MeshRenderer& renderer);
    void Remove(MeshRenderer& renderer);
    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    void Add(TrailRenderer& trail);
    void Remove(TrailRenderer& trail);

private:
    void SimulateParticles();
    void RecordTrails();

    Engine& engine_;
    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<Material> defaultMaterial_;
    glm::vec4 ambient_{0.4f, 0.4f, 0.45f, 1.0f};
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<Light>> lights_;
    std::vector<Ref<MeshRenderer>> renderers_;
    std::vector<Ref<ParticleSystem>> particleSystems_;
    std::vector<Ref<TrailRenderer>> trails_;
    std::vector<std::uint64_t> hooks_;
    std::vector<Ref<RenderTexture>> drawnTargets_;  // render textures drawn into, once each
    bool drawTargetsAgain_ = false;                 // a new backend holds none of their pictures

    // Kept from frame to frame, so that the render pass allocates nothing once
    // they have grown to the scene's size.
    struct BlendedItem {
        DrawItem item;
        float distance;  // from the camera to the item's bounds
    };
    mutable std::vector<BlendedItem> blendedScratch_;
    ViewDraw viewScratch_;
    bool drawingView_ = false;  // viewScratch_ is in use
    std::vector<Camera*> cameraScratch_;
};

}  // namespace engine
