#pragma once
// SoundSwitcher: the on/off switch for all game audio. Before its first frame
// it shows the stored switch (PlayerData::IsSound) and sets the global volume
// to match; from then on every change of the toggle is stored and applied to
// the global volume (1 for on, 0 for off). The initial state is not written
// back to the store (see ToggleSwitch).

#include "game/ui/toggle_switch.h"

class SoundSwitcher : public ToggleSwitch {
    DEFLECT_COMPONENT(SoundSwitcher)
protected:
    bool StoredChoice() const override;
    void ApplyAtStart(bool isOn) override;
    void OnToggleChanged(bool isOn) override;
};
