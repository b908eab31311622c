#include "engine/ui/canvas_group.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::SetAlpha(float alpha) noexcept { alpha_ = std::clamp(alpha, 0.0f, 1.0f); }

CanvasGroupState CanvasGroup::Combine(CanvasGroupState outer) const noexcept {
    if (!Enabled()) return outer;
    return {outer.alpha * alpha_, outer.interactable && interactable_, outer.blocksRaycasts && blocksRaycasts_};
}

CanvasGroupState CanvasGroup::Resolve(const GameObject& object) {
    CanvasGroupState state;
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        for (CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>()) state = group->Combine(state);
    return state;
}

void CanvasGroup::Reflect(FieldVisitor& v) {
    v.Field("alpha", alpha_);
    v.Field("interactable", interactable_);
    v.Field("blocksRaycasts", blocksRaycasts_);
}

}  // namespace engine
