#pragma once
// ToWorldAttacher: places an interface element over a world point or a world
// object every frame, after all frame updates: the followed point plus Offset,
// projected by the main camera (x, y in screen pixels from the bottom-left, z
// the distance in front of the camera), becomes this object's position.
//
// AttachedPosition, when present, wins over AttachedTransform; with neither
// (or a destroyed transform) it does nothing. The main camera is taken at each
// enabling; without one it raises NullReferenceError once it has something to follow.

#include <optional>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {
class Camera;
}

namespace UI {

class ToWorldAttacher : public engine::Component {
    DEFLECT_COMPONENT(ToWorldAttacher)
public:
    const std::optional<glm::vec3>& AttachedPosition() const noexcept { return attachedPosition_; }
    void SetAttachedPosition(std::optional<glm::vec3> position) noexcept { attachedPosition_ = position; }
    const engine::Ref<engine::Transform>& AttachedTransform() const noexcept { return attachedTransform_; }
    void SetAttachedTransform(engine::Ref<engine::Transform> transform) noexcept { attachedTransform_ = transform; }
    // World units, added to the followed point before projection.
    const glm::vec3& Offset() const noexcept { return offset_; }
    void SetOffset(const glm::vec3& offset) noexcept { offset_ = offset; }

    void OnEnable() override;
    void LateUpdate() override;

private:
    std::optional<glm::vec3> attachedPosition_;
    engine::Ref<engine::Transform> attachedTransform_;
    glm::vec3 offset_{0.0f};
    engine::Ref<engine::Camera> mainCamera;
};

}  // namespace UI
