#pragma once
// Camera: a perspective view of the scene, onto the screen or into its target
// texture. The camera looks along its transform's forward (+z), with its up;
// its scale is ignored. Screen points are pixels from the bottom-left corner
// of what it draws into (the target texture when it has one, else the screen).
//
// The main camera (Camera::Main) is the camera flagged isMain that was enabled
// first among those that are enabled on an active object. Scene files set
// "isMain" on the scene's camera; preview and other helper cameras leave it off.
//
// An enabled camera draws every frame in which the platform draws (target-texture
// cameras first, then by DrawOrder, then in the order they were enabled). A disabled
// camera draws only when Render() is called: a one-off picture into its target.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ray.h"
#include "engine/core/ref.h"
#include "engine/render/clear_mode.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera : public Component {
    DEFLECT_COMPONENT(Camera)
public:
    static constexpr float kMinFieldOfView = 1e-5f;
    static constexpr float kMaxFieldOfView = 179.0f;

    Camera() = default;

    // The main camera, or nullptr when there is none.
    static Camera* Main();

    bool IsMain() const noexcept { return isMain_; }
    void SetIsMain(bool isMain) noexcept { isMain_ = isMain; }

    // The vertical field of view in degrees, kept within [kMinFieldOfView,
    // kMaxFieldOfView]; a value that is not a number is ignored.
    float FieldOfView() const noexcept { return fieldOfView_; }
    void SetFieldOfView(float degrees) noexcept;
    // The horizontal field of view in degrees for the current aspect.
    float HorizontalFieldOfView() const;

    // Distances along the view direction. The projection keeps near above 0
    // and far beyond near, whatever is set.
    float NearClipPlane() const noexcept { return nearClip_; }
    void SetNearClipPlane(float distance) noexcept { nearClip_ = distance; }
    float FarClipPlane() const noexcept { return farClip_; }
    void SetFarClipPlane(float distance) noexcept { farClip_ = distance; }

    Ref<RenderTexture> TargetTexture() const { return target_; }
    // nullptr: draw onto the screen.
    void SetTargetTexture(RenderTexture* texture) { target_ = texture; }

    // The size in pixels of what it draws into, and width ÷ height.
    glm::ivec2 PixelSize() const;
    int PixelWidth() const { return PixelSize().x; }
    int PixelHeight() const { return PixelSize().y; }
    float Aspect() const;

    ClearMode GetClearMode() const noexcept { return clearMode_; }
    void SetClearMode(ClearMode mode) noexcept { clearMode_ = mode; }
    const glm::vec4& BackgroundColor() const noexcept { return background_; }
    void SetBackgroundColor(const glm::vec4& color) noexcept { background_ = color; }
    // Bit i set: objects on layer i are drawn. All layers by default.
    int LayerMask() const noexcept { return layerMask_; }
    void SetLayerMask(int mask) noexcept { layerMask_ = mask; }
    // Among cameras of the same kind (onto the screen, or into a texture), lower orders draw first.
    float DrawOrder() const noexcept { return drawOrder_; }
    void SetDrawOrder(float order) noexcept { drawOrder_ = order; }

    // World to camera: the camera's forward becomes -z (GL convention).
    glm::mat4 ViewMatrix() const;
    // The perspective projection for the current aspect and clip planes.
    glm::mat4 ProjectionMatrix() const;

    // A ray from the near plane through the screen point (x, y in pixels; z is
    // ignored), along the line of sight through that pixel.
    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ScreenPointToRay(const glm::vec2& screenPoint) const { return ScreenPointToRay(glm::vec3(screenPoint, 0.0f)); }
    // (x, y) in pixels and z the distance in front of the camera along its
    // view direction, in world units. A point behind the camera has a negative
    // z (and mirrored x, y); a point in the camera's own plane is projected as
    // if it lay a hair in front of it, so the result is always finite.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // The inverse: the world point at distance z in front of the camera seen at pixel (x, y).
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;
    // As the screen forms with (x, y) in 0..1 of the view.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewportPoint) const;

    // Draws once now, into the target texture (or onto the screen), whether
    // the camera is enabled or not and whether the platform draws or not.
    void Render();

    // Field-of-view conversions for an aspect (width ÷ height), in degrees.
    static float VerticalToHorizontalFieldOfView(float verticalDegrees, float aspect);
    static float HorizontalToVerticalFieldOfView(float horizontalDegrees, float aspect);

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveNear() const noexcept;
    float EffectiveFar() const noexcept;
    // Camera-space direction through a viewport point (x, y in 0..1), with z = 1.
    glm::vec3 ViewportDirection(const glm::vec2& viewport) const;

    bool isMain_ = false;
    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    Ref<RenderTexture> target_;
    ClearMode clearMode_ = ClearMode::ColorAndDepth;
    glm::vec4 background_{0.19f, 0.24f, 0.31f, 1.0f};
    int layerMask_ = ~0;
    float drawOrder_ = 0.0f;
};

}  // namespace engine
