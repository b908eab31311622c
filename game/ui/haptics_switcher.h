#pragma once
// HapticsSwitcher: the on/off switch for haptic feedback, the sound switch's
// twin. Before its first frame it shows the stored switch
// (PlayerData::IsHaptics) and switches haptics on or off to match; from then
// on every change of the toggle is stored and applied at once. While off, no
// pulse reaches the device. The initial state is not written back.

#include "game/ui/toggle_switch.h"

class HapticsSwitcher : public ToggleSwitch {
    DEFLECT_COMPONENT(HapticsSwitcher)
protected:
    bool StoredChoice() const override;
    void ApplyAtStart(bool isOn) override;
    void OnToggleChanged(bool isOn) override;
};
