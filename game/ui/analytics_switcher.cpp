#include "game/ui/analytics_switcher.h"

#include "engine/analytics/analytics_client.h"
#include "engine/ui/toggle.h"

void AnalyticsSwitcher::Start() {
    toggle->SetIsOnWithoutNotify(engine::AnalyticsClient::Current().Enabled());
    toggleChanged_ = toggle->OnValueChanged().Subscribe(engine::ActionOf<bool>::Method<&AnalyticsSwitcher::OnToggleChanged>(this));
}

void AnalyticsSwitcher::OnToggleChanged(bool isOn) { engine::AnalyticsClient::Current().SetEnabled(isOn); }

void AnalyticsSwitcher::Reflect(engine::FieldVisitor& v) { v.Field("toggle", toggle); }
