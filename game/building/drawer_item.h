#pragma once
// DrawerItem: one preview stage with its own camera. The camera is disabled
// except during the one render that Draw makes, so a stage costs nothing per
// frame. The stage's camera is expected to frame one block centred on the
// stage's origin and nothing of stages 50 units away (template data).

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

class DrawerItem : public engine::Component {
    DEFLECT_COMPONENT(DrawerItem)
public:
    // Moves `target` onto this stage (parented, keeping its world rotation and
    // scale, origin on the stage's origin; or, when it or a descendant carries a
    // ViewCenter, that marker on the stage's origin) and renders the camera
    // once into `to`. The camera is left disabled. Raises NullReferenceError
    // without a camera.
    void Draw(engine::GameObject& target, engine::RenderTexture& to);

    const engine::Ref<engine::Camera>& StageCamera() const noexcept { return camera; }

    // "camera".
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Camera> camera;
};
