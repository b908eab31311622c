#include "game/ui/analytics_switcher.h"

#include "engine/analytics/analytics_client.h"

bool AnalyticsSwitcher::StoredChoice() const { return engine::AnalyticsClient::Current().Enabled(); }

void AnalyticsSwitcher::OnToggleChanged(bool isOn) { engine::AnalyticsClient::Current().SetEnabled(isOn); }
