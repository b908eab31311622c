#pragma once
// MusicSwitcher: the on/off switch for the music, beside the sound switch.
// Before its first frame it shows the stored switch (PlayerData::IsMusic);
// every change of the toggle is stored ("IsMusic", 1/0) and applied to the
// playing music at once. The initial state is not written back.

#include "game/ui/toggle_switch.h"

class MusicSwitcher : public ToggleSwitch {
    DEFLECT_COMPONENT(MusicSwitcher)
protected:
    bool StoredChoice() const override;
    void OnToggleChanged(bool isOn) override;
};
