#pragma once
// Slider: a value between MinValue and MaxValue chosen by dragging.
//
// The value is always clamped to the range (and rounded with WholeNumbers).
// Every change through SetValue, SetNormalizedValue, a range change or the
// pointer raises OnValueChanged with the new value; setting the value it
// already has raises nothing.
//
// Pressing the slider moves the value to the pointer (pressing the handle
// keeps the value where it is, so it does not jump), and dragging follows the
// pointer along the drag area: the handle's parent rectangle, else the fill's
// parent, else the slider's own. The fill rectangle's anchors span from the
// start edge to the value, the handle's anchors sit at the value; Direction
// says where the start edge is.

#include "engine/base/event.h"
#include "engine/core/ref.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable,
               public IPointerDownHandler,
               public IDragHandler,
               public IInitializePotentialDragHandler {
    DEFLECT_COMPONENT(Slider)
public:
    float Value() const noexcept { return value_; }
    // A value that is not a number is ignored.
    void SetValue(float value) { Set(value, true); }
    void SetValueWithoutNotify(float value) { Set(value, false); }
    // Where the value lies in the range, 0..1 (0 when the range is empty).
    float NormalizedValue() const noexcept;
    void SetNormalizedValue(float normalized);

    float MinValue() const noexcept { return minValue_; }
    void SetMinValue(float min);
    float MaxValue() const noexcept { return maxValue_; }
    void SetMaxValue(float max);
    bool WholeNumbers() const noexcept { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);
    SliderDirection Direction() const noexcept { return direction_; }
    void SetDirection(SliderDirection direction);

    Ref<RectTransform> FillRect() const noexcept { return fillRect_; }
    void SetFillRect(Ref<RectTransform> fill);
    Ref<RectTransform> HandleRect() const noexcept { return handleRect_; }
    void SetHandleRect(Ref<RectTransform> handle);

    Event<float>& OnValueChanged() noexcept { return onValueChanged_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    // Drags start at the first movement: a slider follows the finger at once.
    void OnInitializePotentialDrag(PointerEventData& data) override { data.useDragThreshold = false; }

    // Brings a loaded value into its range (quietly) and shows it.
    void Awake() override;
    void Reflect(FieldVisitor& visitor) override;

private:
    void Set(float value, bool notify);
    float Constrain(float value) const;
    int AxisIndex() const noexcept;
    bool Reversed() const noexcept;
    RectTransform* DragArea() const;
    void FollowPointer(glm::vec2 screenPoint);
    void UpdateVisuals();

    float value_ = 0.0f;
    float minValue_ = 0.0f;
    float maxValue_ = 1.0f;
    bool wholeNumbers_ = false;
    SliderDirection direction_ = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect_;
    Ref<RectTransform> handleRect_;
    // Where the handle was grabbed, relative to its centre, in drag-area units.
    glm::vec2 grabOffset_{0.0f};
    Event<float> onValueChanged_{"slider value changed"};
};

}  // namespace engine
