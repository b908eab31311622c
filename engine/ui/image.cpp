#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine {

void Image::SetFillAmount(float amount) noexcept { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

Rect Image::FilledLocalRect() const {
    const RectTransform* rect = GetRectTransform();
    if (!rect) return {};
    Rect r = rect->LocalRect();
    bool horizontal = fillMethod_ == ImageFillMethod::Horizontal;
    float& extent = horizontal ? r.width : r.height;
    float& start = horizontal ? r.x : r.y;
    float shown = extent * fillAmount_;
    if (fillOrigin_ == ImageFillOrigin::End) start += extent - shown;
    extent = shown;
    return r;
}

void Image::Reflect(FieldVisitor& v) {
    Graphic::Reflect(v);
    v.Field("sprite", sprite_);
    v.Field("fillAmount", fillAmount_);
    v.Field("fillMethod", fillMethod_);
    v.Field("fillOrigin", fillOrigin_);
    v.Field("type", type_);
    v.Field("preserveAspect", preserveAspect_);
    fillAmount_ = std::clamp(fillAmount_, 0.0f, 1.0f);
}

}  // namespace engine
