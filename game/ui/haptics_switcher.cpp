#include "game/ui/haptics_switcher.h"

#include "engine/haptics/haptics.h"
#include "game/levels/player_data.h"

bool HapticsSwitcher::StoredChoice() const { return PlayerData::Instance().IsHaptics(); }

void HapticsSwitcher::ApplyAtStart(bool isOn) { engine::Haptics::SetActive(isOn); }

void HapticsSwitcher::OnToggleChanged(bool isOn) {
    PlayerData::Instance().SetIsHaptics(isOn);
    engine::Haptics::SetActive(isOn);
}
