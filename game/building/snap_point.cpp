#include "game/building/snap_point.h"

#include "game/ui/go_activator.h"

namespace Core {

void SnapPoint::Init(engine::GameObject& ground, const glm::vec3& blockPosition) {
    goActivator->Targets().push_back(engine::Ref<engine::GameObject>(&ground));
    ground.SetActive(false);
    blockPosition_ = blockPosition;
}

bool SnapPoint::IsFree() const {
    return GetGameObject().ActiveSelf();
}

void SnapPoint::Reflect(engine::FieldVisitor& v) {
    v.Field("goActivator", goActivator);
}

}  // namespace Core
