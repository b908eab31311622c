#include "game/ui/to_world_attacher.h"

#include "engine/render/camera.h"

namespace UI {

void ToWorldAttacher::OnEnable() {
    mainCamera = engine::Camera::Main();
}

void ToWorldAttacher::LateUpdate() {
    glm::vec3 point;
    if (attachedPosition_) {
        point = *attachedPosition_;
    } else if (const engine::Transform* followed = attachedTransform_.Get()) {
        point = followed->Position();
    } else {
        return;
    }
    GetTransform().SetPosition(mainCamera->WorldToScreenPoint(point + offset_));
}

}  // namespace UI
