#pragma once
// Toggle: an on/off switch. A click while interactable flips it. Every change
// of IsOn through SetIsOn or a click raises OnValueChanged with the new value;
// setting the value it already has raises nothing. The checkmark graphic, if
// any, is enabled exactly while the toggle is on; the off graphic, if any,
// exactly while it is off (a sound switch shows a muted speaker so).

#include "engine/base/event.h"
#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
    DEFLECT_COMPONENT(Toggle)
public:
    bool IsOn() const noexcept { return isOn_; }
    void SetIsOn(bool isOn);
    // Changes the value (and the checkmark) without raising OnValueChanged.
    void SetIsOnWithoutNotify(bool isOn);

    Event<bool>& OnValueChanged() noexcept { return onValueChanged_; }

    Ref<Graphic> Checkmark() const noexcept { return checkmark_; }
    void SetCheckmark(Ref<Graphic> checkmark);
    Ref<Graphic> OffGraphic() const noexcept { return offGraphic_; }
    void SetOffGraphic(Ref<Graphic> graphic);

    void OnPointerClick(PointerEventData& data) override;

    void Awake() override { ShowState(); }
    void Reflect(FieldVisitor& visitor) override;

private:
    void Set(bool isOn, bool notify);
    void ShowState();

    bool isOn_ = true;
    Ref<Graphic> checkmark_;
    Ref<Graphic> offGraphic_;
    Event<bool> onValueChanged_{"toggle value changed"};
};

}  // namespace engine
