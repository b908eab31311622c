#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"

namespace engine {

float Slider::NormalizedValue() const noexcept {
    if (maxValue_ == minValue_) return 0.0f;
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return;
    float t = std::clamp(normalized, 0.0f, 1.0f);
    Set(minValue_ + (maxValue_ - minValue_) * t, true);
}

void Slider::SetMinValue(float min) {
    if (std::isnan(min)) return;
    minValue_ = wholeNumbers_ ? std::round(min) : min;
    Set(value_, true);
}

void Slider::SetMaxValue(float max) {
    if (std::isnan(max)) return;
    maxValue_ = wholeNumbers_ ? std::round(max) : max;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    if (whole) {
        minValue_ = std::round(minValue_);
        maxValue_ = std::round(maxValue_);
    }
    Set(value_, true);
}

void Slider::SetDirection(SliderDirection direction) {
    direction_ = direction;
    UpdateVisuals();
}

void Slider::SetFillRect(Ref<RectTransform> fill) {
    fillRect_ = fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(Ref<RectTransform> handle) {
    handleRect_ = handle;
    UpdateVisuals();
}

float Slider::Constrain(float value) const {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    value = std::clamp(value, lo, hi);
    return wholeNumbers_ ? std::round(value) : value;
}

void Slider::Set(float value, bool notify) {
    if (std::isnan(value)) return;
    float constrained = Constrain(value);
    bool changed = constrained != value_;
    value_ = constrained;
    UpdateVisuals();
    if (changed && notify) onValueChanged_.Invoke(value_);
}

int Slider::AxisIndex() const noexcept {
    return direction_ == SliderDirection::LeftToRight || direction_ == SliderDirection::RightToLeft ? 0 : 1;
}

bool Slider::Reversed() const noexcept {
    return direction_ == SliderDirection::RightToLeft || direction_ == SliderDirection::TopToBottom;
}

RectTransform* Slider::DragArea() const {
    if (RectTransform* handle = handleRect_.Get(); handle && handle->ParentRect()) return handle->ParentRect();
    if (RectTransform* fill = fillRect_.Get(); fill && fill->ParentRect()) return fill->ParentRect();
    return dynamic_cast<RectTransform*>(&GetTransform());
}

void Slider::OnPointerDown(PointerEventData& data) {
    if (!IsInteractable()) return;
    grabOffset_ = glm::vec2(0.0f);
    RectTransform* area = DragArea();
    RectTransform* handle = handleRect_.Get();
    if (area && handle && handle->ContainsScreenPoint(data.position)) {
        glm::vec3 centre = handle->TransformPoint(glm::vec3(handle->LocalRect().Center(), 0.0f));
        grabOffset_ = area->ScreenToLocalPoint(data.position) - area->ScreenToLocalPoint(glm::vec2(centre));
    }
    FollowPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsInteractable()) FollowPointer(data.position);
}

void Slider::FollowPointer(glm::vec2 screenPoint) {
    RectTransform* area = DragArea();
    if (!area) return;
    int axis = AxisIndex();
    Rect rect = area->LocalRect();
    float length = rect.Size()[axis];
    if (!(length > 0)) return;
    glm::vec2 local = area->ScreenToLocalPoint(screenPoint) - grabOffset_;
    float t = std::clamp((local[axis] - rect.Min()[axis]) / length, 0.0f, 1.0f);
    SetNormalizedValue(Reversed() ? 1.0f - t : t);
}

void Slider::UpdateVisuals() {
    int axis = AxisIndex();
    float n = NormalizedValue();
    float at = Reversed() ? 1.0f - n : n;
    if (RectTransform* fill = fillRect_.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        if (Reversed()) {
            min[axis] = at;
        } else {
            max[axis] = at;
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect_.Get()) {
        glm::vec2 min(0.0f), max(1.0f);
        min[axis] = max[axis] = at;
        handle->SetAnchors(min, max);
    }
}

void Slider::Awake() {
    value_ = Constrain(value_);
    UpdateVisuals();
}

void Slider::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("minValue", minValue_);
    v.Field("maxValue", maxValue_);
    v.Field("wholeNumbers", wholeNumbers_);
    v.Field("value", value_);
    v.Field("direction", direction_);
    v.Field("fillRect", fillRect_);
    v.Field("handleRect", handleRect_);
}

}  // namespace engine
