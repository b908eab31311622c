#include "game/building/drawer_item.h"

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/ui/view_center.h"

void DrawerItem::Draw(engine::GameObject& target, engine::RenderTexture& to) {
    engine::Camera& stageCamera = *camera;
    stageCamera.SetEnabled(true);

    engine::Transform& stage = GetTransform();
    engine::Transform& placed = target.GetTransform();
    placed.SetParent(&stage, true);
    placed.SetLocalPosition(glm::vec3(0.0f));
    if (const ViewCenter* marker = target.GetComponentInChildren<ViewCenter>(true))
        placed.SetLocalPosition(stage.Position() - marker->GetTransform().Position());

    stageCamera.SetTargetTexture(&to);
    stageCamera.Render();
    stageCamera.SetEnabled(false);
}

void DrawerItem::Reflect(engine::FieldVisitor& v) {
    v.Field("camera", camera);
}
