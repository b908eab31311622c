#include "game/ui/toggle_switch.h"

#include "engine/ui/toggle.h"

void ToggleSwitch::Start() {
    if (ShowsWithoutNotify()) toggle->SetIsOnWithoutNotify(StoredChoice());
    else toggle->SetIsOn(StoredChoice());
    ApplyAtStart(toggle->IsOn());
    toggleChanged_ = toggle->OnValueChanged().Subscribe(engine::ActionOf<bool>::Method<&ToggleSwitch::Changed>(this));
}

void ToggleSwitch::Reflect(engine::FieldVisitor& v) { v.Field("toggle", toggle); }
