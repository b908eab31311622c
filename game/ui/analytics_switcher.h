#pragma once
// AnalyticsSwitcher: the player's choice to share play data, on a toggle.
// Before its first frame it shows the analytics client's stored switch
// (AnalyticsClient::Enabled), without raising the toggle's event; every
// change of the toggle goes to AnalyticsClient::SetEnabled, which stores it
// (off also drops what is queued).

#include "game/ui/toggle_switch.h"

class AnalyticsSwitcher : public ToggleSwitch {
    DEFLECT_COMPONENT(AnalyticsSwitcher)
protected:
    bool StoredChoice() const override;
    bool ShowsWithoutNotify() const override { return true; }
    void OnToggleChanged(bool isOn) override;
};
