#include "engine/tween/transform_tweens.h"

#include <utility>

#include "engine/core/ref.h"
#include "engine/tween/tween_service.h"

namespace engine {

// Getters and setters go through a Ref, so even a misuse past the link
// raises NullReferenceError (logged, tween killed) instead of touching a
// destroyed transform.

Tween TransformTweens::Move(Transform& target, const glm::vec3& to, float duration) {
    Ref<Transform> t(&target);
    return TweenService::Current()
        .To<glm::vec3>([t] { return t->Position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, to, duration)
        .SetLink(target);
}

Tween TransformTweens::LocalMove(Transform& target, const glm::vec3& to, float duration) {
    Ref<Transform> t(&target);
    return TweenService::Current()
        .To<glm::vec3>([t] { return t->LocalPosition(); }, [t](glm::vec3 p) { t->SetLocalPosition(p); }, to,
                       duration)
        .SetLink(target);
}

Tween TransformTweens::Rotate(Transform& target, const glm::quat& to, float duration) {
    Ref<Transform> t(&target);
    return TweenService::Current()
        .To<glm::quat>([t] { return t->Rotation(); }, [t](glm::quat r) { t->SetRotation(r); }, to, duration)
        .SetLink(target);
}

Tween TransformTweens::Scale(Transform& target, const glm::vec3& to, float duration) {
    Ref<Transform> t(&target);
    return TweenService::Current()
        .To<glm::vec3>([t] { return t->LocalScale(); }, [t](glm::vec3 s) { t->SetLocalScale(s); }, to, duration)
        .SetLink(target);
}

Tween TransformTweens::Scale(Transform& target, float to, float duration) {
    return Scale(target, glm::vec3(to), duration);
}

Tween TransformTweens::Path(Transform& target, std::span<const glm::vec3> waypoints, float duration,
                            int resolution) {
    Ref<Transform> t(&target);
    return TweenService::Current()
        .Path([t] { return t->Position(); }, [t](glm::vec3 p) { t->SetPosition(p); }, waypoints, duration,
              resolution)
        .SetLink(target);
}

}  // namespace engine
