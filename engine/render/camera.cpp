#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;
// The smallest depth used to project a point (see WorldToScreenPoint).
constexpr float kMinProjectDepth = 1e-6f;

}  // namespace

Camera* Camera::Main() {
    Engine* engine = Engine::CurrentOrNull();
    RenderSystem* system = engine ? engine->FindService<RenderSystem>() : nullptr;
    return system ? system->MainCamera() : nullptr;
}

void Camera::SetFieldOfView(float degrees) noexcept {
    if (std::isnan(degrees)) return;
    fieldOfView_ = std::clamp(degrees, kMinFieldOfView, kMaxFieldOfView);
}

float Camera::HorizontalFieldOfView() const { return VerticalToHorizontalFieldOfView(fieldOfView_, Aspect()); }

glm::ivec2 Camera::PixelSize() const {
    glm::ivec2 size{1, 1};
    if (RenderTexture* target = target_.Get())
        size = target->Size();
    else if (Engine* engine = Engine::CurrentOrNull())
        size = engine->GetPlatform().ScreenSize();
    return glm::max(size, glm::ivec2(1));
}

float Camera::Aspect() const {
    glm::ivec2 size = PixelSize();
    return static_cast<float>(size.x) / static_cast<float>(size.y);
}

float Camera::EffectiveNear() const noexcept { return nearClip_ > 1e-4f ? nearClip_ : 1e-4f; }

float Camera::EffectiveFar() const noexcept {
    float minimum = EffectiveNear() * 1.001f + 1e-3f;
    return farClip_ > minimum ? farClip_ : minimum;
}

glm::mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(fieldOfView_ * kDegToRad, Aspect(), EffectiveNear(), EffectiveFar());
}

glm::vec3 Camera::ViewportDirection(const glm::vec2& viewport) const {
    float tanHalf = std::tan(fieldOfView_ * kDegToRad * 0.5f);
    return glm::vec3((viewport.x * 2.0f - 1.0f) * tanHalf * Aspect(), (viewport.y * 2.0f - 1.0f) * tanHalf, 1.0f);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const Transform& t = GetTransform();
    glm::vec3 local = glm::inverse(t.Rotation()) * (world - t.Position());
    float depth = std::abs(local.z) < kMinProjectDepth ? kMinProjectDepth : local.z;
    float tanHalf = std::tan(fieldOfView_ * kDegToRad * 0.5f);
    float x = local.x / (depth * tanHalf * Aspect());
    float y = local.y / (depth * tanHalf);
    return glm::vec3((x + 1.0f) * 0.5f, (y + 1.0f) * 0.5f, local.z);
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewportPoint) const {
    const Transform& t = GetTransform();
    glm::vec3 local = ViewportDirection(glm::vec2(viewportPoint)) * viewportPoint.z;
    return t.Position() + t.Rotation() * local;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec2 size(PixelSize());
    return glm::vec3(v.x * size.x, v.y * size.y, v.z);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screenPoint) const {
    glm::vec2 size(PixelSize());
    return ViewportToWorldPoint(glm::vec3(screenPoint.x / size.x, screenPoint.y / size.y, screenPoint.z));
}

Ray Camera::ScreenPointToRay(const glm::vec3& screenPoint) const {
    const Transform& t = GetTransform();
    glm::vec2 size(PixelSize());
    glm::vec3 local = ViewportDirection(glm::vec2(screenPoint) / size);
    glm::quat rotation = t.Rotation();
    return Ray(t.Position() + rotation * (local * EffectiveNear()), rotation * local);
}

void Camera::Render() { RenderSystem::Current().RenderCamera(*this); }

float Camera::VerticalToHorizontalFieldOfView(float verticalDegrees, float aspect) {
    return 2.0f * std::atan(std::tan(verticalDegrees * kDegToRad * 0.5f) * aspect) * kRadToDeg;
}

float Camera::HorizontalToVerticalFieldOfView(float horizontalDegrees, float aspect) {
    return 2.0f * std::atan(std::tan(horizontalDegrees * kDegToRad * 0.5f) / aspect) * kRadToDeg;
}

void Camera::Reflect(FieldVisitor& v) {
    v.Field("isMain", isMain_);
    v.Field("fieldOfView", fieldOfView_);
    v.Field("nearClipPlane", nearClip_);
    v.Field("farClipPlane", farClip_);
    v.Field("targetTexture", target_);
    v.Field("clearMode", clearMode_);
    v.Field("backgroundColor", background_);
    v.Field("layerMask", layerMask_);
    v.Field("drawOrder", drawOrder_);
    fieldOfView_ = std::isnan(fieldOfView_) ? 60.0f : std::clamp(fieldOfView_, kMinFieldOfView, kMaxFieldOfView);
}

void Camera::OnEnable() { RenderSystem::Current().Add(*this); }

void Camera::OnDisable() {
    if (RenderSystem* system = RenderSystem::CurrentOrNull()) system->Remove(*this);
}

}  // namespace engine
