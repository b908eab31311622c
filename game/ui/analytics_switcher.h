#pragma once
// AnalyticsSwitcher: the player's choice to share play data, on a toggle.
// Before its first frame it shows the analytics client's stored switch
// (AnalyticsClient::Enabled); every change of the toggle goes to
// AnalyticsClient::SetEnabled, which stores it (off also drops what is queued).

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Toggle;
}

class AnalyticsSwitcher : public engine::Component {
    DEFLECT_COMPONENT(AnalyticsSwitcher)
public:
    // Raises NullReferenceError when no toggle is set.
    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnToggleChanged(bool isOn);

    engine::Ref<engine::Toggle> toggle;
    engine::Subscription toggleChanged_;
};
