#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool isOn) { Set(isOn, true); }

void Toggle::SetIsOnWithoutNotify(bool isOn) { Set(isOn, false); }

void Toggle::SetCheckmark(Ref<Graphic> checkmark) {
    checkmark_ = checkmark;
    ShowState();
}

void Toggle::SetOffGraphic(Ref<Graphic> graphic) {
    offGraphic_ = graphic;
    ShowState();
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Set(bool isOn, bool notify) {
    if (isOn == isOn_) return;
    isOn_ = isOn;
    ShowState();
    if (notify) onValueChanged_.Invoke(isOn_);
}

void Toggle::ShowState() {
    if (Graphic* checkmark = checkmark_.Get()) checkmark->SetEnabled(isOn_);
    if (Graphic* off = offGraphic_.Get()) off->SetEnabled(!isOn_);
}

void Toggle::Reflect(FieldVisitor& v) {
    Selectable::Reflect(v);
    v.Field("isOn", isOn_);
    v.Field("checkmark", checkmark_);
    v.Field("offGraphic", offGraphic_);
}

}  // namespace engine
