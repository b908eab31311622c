#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return RectTransform::Of(&GetTransform()); }

Rect Graphic::ScreenRect() const {
    const RectTransform* rect = GetRectTransform();
    return rect ? rect->ScreenRect() : Rect{};
}

bool Graphic::HitTest(glm::vec2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect && rect->ContainsScreenPoint(screenPoint);
}

Canvas* Graphic::GetCanvas() const { return Canvas::RootCanvasOf(GetGameObject()); }

float Graphic::GroupAlpha() const { return CanvasGroup::Resolve(GetGameObject()).alpha; }

glm::vec4 Graphic::DrawColor() const { return DrawColor(GroupAlpha()); }

glm::vec4 Graphic::DrawColor(float groupAlpha) const noexcept {
    return {color_.r, color_.g, color_.b, color_.a * groupAlpha};
}

void Graphic::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("raycastTarget", raycastTarget_);
}

}  // namespace engine
