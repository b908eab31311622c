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
#include "engine/render/render_texture.h"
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

// The live, active-and-enabled entries, in order, into `out` (its room is kept).
template <class T>
void LiveInto(const std::vector<Ref<T>>& list, std::vector<T*>& out) {
    out.clear();
    for (const auto& r : list)
        if (T* item = r.Get(); item && item->IsActiveAndEnabled()) out.push_back(item);
}

template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    std::vector<T*> out;
    LiveInto(list, out);
    return out;
}

// The first live, active-and-enabled entry for which `test` holds, or nullptr;
// no list is made.
template <class T, class Test>
T* FirstLive(const std::vector<Ref<T>>& list, Test test) {
    for (const auto& r : list)
        if (T* item = r.Get(); item && item->IsActiveAndEnabled() && test(*item)) return item;
    return nullptr;
}

// Sorts by `before` keeping equal entries in order, like std::stable_sort,
// but in place: std::stable_sort takes a buffer at every call. For the short
// lists of a frame (cameras, blended items).
template <class T, class Before>
void StableSortInPlace(std::vector<T>& list, Before before) {
    for (std::size_t i = 1; i < list.size(); ++i) {
        T item = list[i];
        std::size_t j = i;
        for (; j > 0 && before(item, list[j - 1]); --j) list[j] = list[j - 1];
        list[j] = item;
    }
}

bool SeesLayer(const Camera& camera, const Component& component) {
    int layer = component.GetGameObject().Layer() & 31;
    return (static_cast<unsigned>(camera.LayerMask()) >> layer) & 1u;
}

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
    drawTargetsAgain_ = !drawnTargets_.empty();
}

NullRenderBackend* RenderSystem::NullBackend() noexcept { return dynamic_cast<NullRenderBackend*>(backend_.get()); }

Camera* RenderSystem::MainCamera() const {
    return FirstLive(cameras_, [](const Camera& camera) { return camera.IsMain(); });
}

Light* RenderSystem::MainLight() const {
    return FirstLive(lights_, [](const Light&) { return true; });
}

std::vector<Camera*> RenderSystem::Cameras() const { return Live(cameras_); }

bool RenderSystem::IsAnimating() const {
    if (FirstLive(particleSystems_,
                  [](const ParticleSystem& system) { return system.IsPlaying() || system.ParticleCount() > 0; }))
        return true;
    // A ribbon is drawn from two points on.
    return FirstLive(trails_, [](const TrailRenderer& trail) { return trail.PositionCount() > 1; }) != nullptr;
}

ViewDraw RenderSystem::BuildView(Camera& camera) const {
    ViewDraw view;
    BuildView(camera, view);
    return view;
}

void RenderSystem::BuildView(Camera& camera, ViewDraw& view) const {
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
    std::vector<DrawItem>& opaque = view.items;
    std::vector<BlendedItem>& blended = blendedScratch_;
    opaque.clear();
    blended.clear();
    auto place = [&](DrawItem item, const Bounds& bounds) {
        if (item.material->IsTransparent())
            blended.push_back(BlendedItem{item, glm::distance(bounds.center, view.cameraPosition)});
        else
            opaque.push_back(item);
    };

    // Walked in place: building a view adds or removes no component.
    for (const Ref<MeshRenderer>& ref : renderers_) {
        MeshRenderer* renderer = ref.Get();
        if (!renderer || !renderer->IsActiveAndEnabled()) continue;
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
    for (const Ref<ParticleSystem>& ref : particleSystems_) {
        ParticleSystem* system = ref.Get();
        if (!system || !system->IsActiveAndEnabled()) continue;
        if (system->ParticleCount() == 0 || !SeesLayer(camera, *system)) continue;
        const Mesh& mesh = system->BuildGeometry(eye.Right(), eye.Up());
        if (!frustum.Intersects(mesh.LocalBounds())) continue;
        const Material* material = system->settings.material ? system->settings.material.Get() : defaultMaterial_.get();
        place(DrawItem{&mesh, 0, material, glm::mat4(1.0f), system->Id()}, mesh.LocalBounds());
    }
    for (const Ref<TrailRenderer>& ref : trails_) {
        TrailRenderer* trail = ref.Get();
        if (!trail || !trail->IsActiveAndEnabled() || !SeesLayer(camera, *trail)) continue;
        const Mesh& mesh = trail->BuildGeometry(view.cameraPosition);
        if (mesh.IsEmpty() || !frustum.Intersects(mesh.LocalBounds())) continue;
        const Material* material = trail->GetMaterial() ? trail->GetMaterial().Get() : defaultMaterial_.get();
        place(DrawItem{&mesh, 0, material, glm::mat4(1.0f), trail->Id()}, mesh.LocalBounds());
    }

    StableSortInPlace(blended, [](const BlendedItem& a, const BlendedItem& b) { return a.distance > b.distance; });
    for (const BlendedItem& b : blended) view.items.push_back(b.item);
}

void RenderSystem::RenderCamera(Camera& camera) {
    // The kept view, unless a camera is drawn from inside another's drawing.
    ViewDraw nested;
    ViewDraw& view = drawingView_ ? nested : viewScratch_;
    const bool outer = !drawingView_;
    drawingView_ = true;
    struct Done {
        bool& drawing;
        bool outer;
        ~Done() {
            if (outer) drawing = false;
        }
    } done{drawingView_, outer};
    BuildView(camera, view);
    backend_->DrawView(view);
    if (RenderTexture* target = camera.TargetTexture().Get()) {
        target->NoteRendered(camera, Time::FrameCount());
        bool known = false;
        for (const Ref<RenderTexture>& drawn : drawnTargets_) known = known || drawn.Get() == target;
        if (!known) drawnTargets_.emplace_back(target);
    }
}

void RenderSystem::RenderFrame() {
    backend_->BeginFrame(engine_.GetPlatform().ScreenSize());
    if (drawTargetsAgain_) {
        drawTargetsAgain_ = false;
        std::vector<Ref<RenderTexture>> targets;
        targets.swap(drawnTargets_);
        for (const Ref<RenderTexture>& target : targets) {
            if (!target) continue;
            Camera* camera = target.Get()->LastCamera().Get();
            if (camera && camera->TargetTexture().Get() == target.Get()) RenderCamera(*camera);
        }
    }
    std::vector<Camera*>& cameras = cameraScratch_;
    LiveInto(cameras_, cameras);
    StableSortInPlace(cameras, [](const Camera* a, const Camera* b) {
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
