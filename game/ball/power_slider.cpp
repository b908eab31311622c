#include "game/ball/power_slider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"

namespace {

using ReleaseListener = engine::ActionOf<const engine::PointerEventData&>;

}  // namespace

float PowerSlider::GradientOffsetFor(float value) { return std::clamp(value * -1.25f + 1.0f, -1.0f, 1.0f); }

void PowerSlider::OnValueChange(float value) {
    mask->SetFillAmount(value);
    pointer->SetAnchoredPosition({pointer->AnchoredPosition().x, -(pointerBorder->Size().y * value)});
    gradient->SetOffset(GradientOffsetFor(value));
    PowerChanged.Invoke(value);
}

void PowerSlider::OnPointerUp() { PowerSelected.Invoke(fakeSlider->Value()); }

void PowerSlider::Awake() { OnValueChange(0.0f); }

void PowerSlider::Start() {
    engine::Slider& slider = *fakeSlider;
    valueChanged_ = slider.OnValueChanged().Subscribe(engine::ActionOf<float>::Method<&PowerSlider::OnValueChange>(this));
    engine::GameObject& object = slider.GetGameObject();
    auto* trigger = object.GetComponent<engine::PointerEventTrigger>();
    if (!trigger) trigger = &object.AddComponent<engine::PointerEventTrigger>();
    released_ = trigger->PointerUp().Subscribe(ReleaseListener::Method<&PowerSlider::OnSliderReleased>(this));
}

void PowerSlider::OnSliderReleased(const engine::PointerEventData&) { OnPointerUp(); }

void PowerSlider::Reflect(engine::FieldVisitor& v) {
    v.Field("gradient", gradient);
    v.Field("pointer", pointer);
    v.Field("pointerBorder", pointerBorder);
    v.Field("mask", mask);
    v.Field("fakeSlider", fakeSlider);
}
