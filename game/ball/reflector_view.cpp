#include "game/ball/reflector_view.h"

#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_service.h"

namespace {

constexpr float kPivotShift = 2.5f;
constexpr glm::vec3 kSquashScale{0.8f, 1.0f, 0.8f};
constexpr float kSquashSeconds = 0.2f;
constexpr float kFlashSeconds = 0.35f;

}  // namespace

void ReflectorView::Deform(const glm::vec3& hitDirection) {
    engine::Transform& pivot = *scalePivot;
    engine::Transform& container = *meshContainer;
    const glm::vec3 meshAt = container.Position();
    pivot.SetPosition(pivot.Position() + hitDirection * kPivotShift);
    container.SetPosition(meshAt);
    engine::TransformTweens::Scale(pivot, kSquashScale, kSquashSeconds).SetLoops(2, engine::LoopType::Yoyo);
}

void ReflectorView::Start() {
    engine::MeshRenderer* renderer = mesh.Get();
    if (!mat && renderer && materialIndex >= 0 && materialIndex < renderer->MaterialCount())
        renderer->PrepareOwnMaterial(materialIndex);
}

void ReflectorView::VisualEffect() {
    if (!mat) mat = &mesh->GetMaterial(materialIndex);
    const engine::Ref<engine::Material> m = mat;
    engine::TweenService::Current()
        .To<float>([m] { return m->Metallic(); }, [m](float value) { m->SetMetallic(value); }, 0.0f, kFlashSeconds)
        .SetLoops(2, engine::LoopType::Yoyo)
        .SetLink(*mat);
}

void ReflectorView::Reflect(engine::FieldVisitor& v) {
    v.Field("scalePivot", scalePivot);
    v.Field("meshContainer", meshContainer);
    v.Field("mesh", mesh);
    v.Field("materialIndex", materialIndex);
}
