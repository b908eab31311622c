#include "engine/render/render_system.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/null_render_backend.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace engine {
namespace {

template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    if (std::find(list.begin(), list.end(), &item) == list.end()) list.emplace_back(&item);
}

// Also drops entries whose component is gone.
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T& item) {
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Ref<T>& r) { return r.IsEmpty() || r == &item; }),
               list.end());
}

// The live, active-and-enabled entries, in order.
template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    for (const auto& r : list)
        if (T* item = r.Get(); item && item->IsActiveAndEnabled()) out.push_back(item);
    return out;
}

bool SeesLayer(const Camera& camera, const Component& component) {
    int layer = component.GetGameObject().Layer() & 31;
    return (static_cast<unsigned>(camera.LayerMask()) >> layer) & 1u;
}

struct Candidate {
    DrawItem item;
    float distance;  // from the camera to the item's bounds, for blended items
};

}  // namespace

RenderSystem::RenderSystem(Engine& engine)
    : engine_(engine),
      backend_(std::make_unique<NullRenderBackend>()),
      defaultMaterial_(std::make_unique<Material>("Default")) {
    hooks_.push_back(engine_.AddHook(FrameHook::Update, kParticleHookOrder, "particles", [this] { SimulateParticles(); }));
    hooks_.push_back(engine_.AddHook(FrameHook::LateUpdate, kTrailHookOrder, "trails", [this] { RecordTrails(); }));
    hooks_.push_back(engine_.AddHook(FrameHook::Render, hook_order::kRenderCameras, "render cameras", [this] { RenderFrame(); }));
    hooks_.push_back(engine_.AddHook(FrameHook::Render, kRenderEndFrame, "render end frame", [this] { backend_->EndFrame(); }));
}

RenderSystem::~RenderSystem() {
    for (std::uint64_t id : hooks_) engine_.RemoveHook(id);
}

RenderSystem& RenderSystem::Current() { return Engine::Current().Service<RenderSystem>(); }

RenderSystem* RenderSystem::CurrentOrNull() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->FindService<RenderSystem>() : nullptr;
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

NullRenderBackend* RenderSystem::NullBackend() noexcept { return dynamic_cast<NullRenderBackend*>(backend_.get()); }

Camera* RenderSystem::MainCamera() const {
    for (Camera* camera : Live(cameras_))
        if (camera->IsMain()) return camera;
    return nullptr;
}

Light* RenderSystem::MainLight() const {
    auto lights = Live(lights_);
    return lights.empty() ? nullptr : lights.front();
}

std::vector<Camera*> RenderSystem::Cameras() const { return Live(cameras_); }

bool RenderSystem::IsAnimating() const {
    for (ParticleSystem* system : Live(particleSystems_))
        if (system->IsPlaying() || system->ParticleCount() > 0) return true;
    for (TrailRenderer* trail : Live(trails_))
        if (trail->PositionCount() > 1) return true;  // a ribbon is drawn from two points on
    return false;
}

ViewDraw RenderSystem::BuildView(Camera& camera) const {
    ViewDraw view;
    view.camera = camera.Id();
    view.cameraName = camera.ObjectName();
    view.target = camera.TargetTexture().Get();
    view.size = camera.PixelSize();
    view.view = camera.ViewMatrix();
    view.projection = camera.ProjectionMatrix();
    view.cameraPosition = camera.GetTransform().Position();
    view.clearMode = camera.GetClearMode();
    view.backgroundColor = camera.BackgroundColor();
    view.lighting.ambient = glm::vec3(ambient_);
    if (Light* light = MainLight()) {
        view.lighting.direction = light->GetTransform().Forward();
        view.lighting.light = glm::vec3(light->Color()) * light->Intensity();
    }

    Frustum frustum = Frustum::FromMatrix(view.projection * view.view);
    std::vector<DrawItem> opaque;
    std::vector<Candidate> blended;
    auto place = [&](DrawItem item, const Bounds& bounds) {
        if (item.material->IsTransparent())
            blended.push_back(Candidate{item, glm::distance(bounds.center, view.cameraPosition)});
        else
            opaque.push_back(item);
    };

    for (MeshRenderer* renderer : Live(renderers_)) {
        Mesh* mesh = renderer->GetMesh().Get();
        if (!mesh || mesh->IsEmpty() || !SeesLayer(camera, *renderer)) continue;
        glm::mat4 model = renderer->GetTransform().LocalToWorldMatrix();
        Bounds bounds = mesh->LocalBounds().Transformed(model);
        if (!frustum.Intersects(bounds)) continue;
        for (int s = 0; s < mesh->SubMeshCount(); ++s) {
            const Material* material = renderer->MaterialFor(s);
            place(DrawItem{mesh, s, material ? material : defaultMaterial_.get(), model, renderer->Id()}, bounds);
        }
    }

    const Transform& eye = camera.GetTransform();
    for (ParticleSystem* system : Live(particleSystems_)) {
        if (system->ParticleCount() == 0 || !SeesLayer(camera, *system)) continue;
        const Mesh& mesh = system->BuildGeometry(eye.Right(), eye.Up());
        if (!frustum.Intersects(mesh.LocalBounds())) continue;
        const Material* material = system->settings.material ? system->settings.material.Get() : defaultMaterial_.get();
        place(DrawItem{&mesh, 0, material, glm::mat4(1.0f), system->Id()}, mesh.LocalBounds());
    }
    for (TrailRenderer* trail : Live(trails_)) {
        if (!SeesLayer(camera, *trail)) continue;
        const Mesh& mesh = trail->BuildGeometry(view.cameraPosition);
        if (mesh.IsEmpty() || !frustum.Intersects(mesh.LocalBounds())) continue;
        const Material* material = trail->GetMaterial() ? trail->GetMaterial().Get() : defaultMaterial_.get();
        place(DrawItem{&mesh, 0, material, glm::mat4(1.0f), trail->Id()}, mesh.LocalBounds());
    }

    std::stable_sort(blended.begin(), blended.end(),
                     [](const Candidate& a, const Candidate& b) { return a.distance > b.distance; });
    view.items = std::move(opaque);
    for (const Candidate& c : blended) view.items.push_back(c.item);
    return view;
}

void RenderSystem::RenderCamera(Camera& camera) {
    ViewDraw view = BuildView(camera);
    backend_->DrawView(view);
    if (RenderTexture* target = camera.TargetTexture().Get()) target->NoteRendered(camera, Time::FrameCount());
}

void RenderSystem::RenderFrame() {
    backend_->BeginFrame(engine_.GetPlatform().ScreenSize());
    std::vector<Camera*> cameras = Live(cameras_);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        bool aTarget = !a->TargetTexture().IsEmpty(), bTarget = !b->TargetTexture().IsEmpty();
        if (aTarget != bTarget) return aTarget;
        return a->DrawOrder() < b->DrawOrder();
    });
    for (Camera* camera : cameras) {
        Ref<Camera> alive(camera);  // a backend may run code that destroys objects
        if (alive) RenderCamera(*camera);
    }
}

void RenderSystem::SimulateParticles() {
    float dt = Time::DeltaTime();
    // By index, without a copy: nothing is allocated per frame.
    for (std::size_t i = 0; i < particleSystems_.size(); ++i)
        if (ParticleSystem* system = particleSystems_[i].Get(); system && system->IsActiveAndEnabled()) system->Simulate(dt);
}

void RenderSystem::RecordTrails() {
    for (std::size_t i = 0; i < trails_.size(); ++i)
        if (TrailRenderer* trail = trails_[i].Get(); trail && trail->IsActiveAndEnabled()) trail->Record();
}

void RenderSystem::Add(Camera& c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera& c) { RemoveItem(cameras_, c); }
void RenderSystem::Add(Light& l) { AddOnce(lights_, l); }
void RenderSystem::Remove(Light& l) { RemoveItem(lights_, l); }
void RenderSystem::Add(MeshRenderer& r) { AddOnce(renderers_, r); }
void RenderSystem::Remove(MeshRenderer& r) { RemoveItem(renderers_, r); }
void RenderSystem::Add(ParticleSystem& p) { AddOnce(particleSystems_, p); }
void RenderSystem::Remove(ParticleSystem& p) { RemoveItem(particleSystems_, p); }
void RenderSystem::Add(TrailRenderer& t) { AddOnce(trails_, t); }
void RenderSystem::Remove(TrailRenderer& t) { RemoveItem(trails_, t); }

}  // namespace engine
