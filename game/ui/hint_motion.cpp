#include "game/ui/hint_motion.h"

#include "engine/core/ref.h"
#include "engine/tween/tween_options.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/rect_transform.h"

void HintMotion::OnEnable() {
    auto* rect = engine::RectTransform::Of(&GetTransform());
    if (!rect) return;
    rect->SetAnchoredPosition(from);
    engine::Ref<engine::RectTransform> target(rect);
    motion_ = engine::TweenService::Current()
                  .To<glm::vec2>([target] { return target->AnchoredPosition(); },
                                 [target](glm::vec2 p) { target->SetAnchoredPosition(p); }, to, duration)
                  .SetEase(engine::Ease::InOutSine)
                  .SetLoops(-1, engine::LoopType::Yoyo)
                  .SetLink(*this);
}

void HintMotion::OnDisable() {
    if (motion_.IsActive()) motion_.Kill(false);
}

void HintMotion::Reflect(engine::FieldVisitor& v) {
    v.Field("from", from);
    v.Field("to", to);
    v.Field("duration", duration);
}
