#pragma once
// PowerSlider: the launch-power control. A standard slider (the fake slider,
// range 0 to 1) takes the finger; its value drives a custom display: the
// bar's filling mask, a pointer that moves down the border's full height as
// the value goes from 0 to 1, and a colour gradient whose offset slides with
// the value. Every value change is announced through PowerChanged; lifting
// the finger from the slider announces the final choice through PowerSelected.

#include "engine/base/subscription.h"
#include "engine/base/event.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Gradient;
class Image;
class RectTransform;
class Slider;
struct PointerEventData;
}  // namespace engine

class PowerSlider : public engine::Component {
    DEFLECT_COMPONENT(PowerSlider)
public:
    // The final choice: the fake slider's value when the finger is lifted from it.
    engine::Event<float> PowerSelected{"PowerSelected"};
    // Every value change, including the reset to 0 when the slider is created.
    engine::Event<float> PowerChanged{"PowerChanged"};

    // The gradient's offset for a value: value × −1.25 + 1, kept within −1..1
    // (1 at value 0, 0 at 0.8, −0.25 at 1).
    static float GradientOffsetFor(float value);

    // The fake slider's value-changed listener: fill amount = value, pointer
    // at y = −(border height × value), gradient offset as above, then
    // PowerChanged(value). Raises NullReferenceError for an unset display part.
    void OnValueChange(float value);
    // The finger's release on the fake slider: PowerSelected(its current value).
    void OnPointerUp();

    // Shows value 0.
    void Awake() override;
    // Listens to the fake slider's value changes and to the release of the
    // finger on it (through a PointerEventTrigger on the slider's object,
    // added if there is none).
    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnSliderReleased(const engine::PointerEventData& data);

    engine::Ref<engine::Gradient> gradient;
    engine::Ref<engine::RectTransform> pointer;
    engine::Ref<engine::RectTransform> pointerBorder;
    engine::Ref<engine::Image> mask;
    engine::Ref<engine::Slider> fakeSlider;
    engine::Subscription valueChanged_;  // the fake slider's value changes
    engine::Subscription released_;      // the pointer leaving the fake slider
};
