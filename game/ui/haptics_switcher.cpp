#include "game/ui/haptics_switcher.h"

#include "engine/haptics/haptics.h"
#include "engine/ui/toggle.h"
#include "game/levels/player_data.h"

void HapticsSwitcher::Start() {
    toggle->SetIsOn(PlayerData::Instance().IsHaptics());
    engine::Haptics::SetActive(toggle->IsOn());
    toggleChanged_ = toggle->OnValueChanged().Subscribe(engine::ActionOf<bool>::Method<&HapticsSwitcher::OnToggleChanged>(this));
}

void HapticsSwitcher::OnToggleChanged(bool isOn) {
    PlayerData::Instance().SetIsHaptics(isOn);
    engine::Haptics::SetActive(isOn);
}

void HapticsSwitcher::Reflect(engine::FieldVisitor& v) { v.Field("toggle", toggle); }
