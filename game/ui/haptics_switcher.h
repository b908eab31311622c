#pragma once
// HapticsSwitcher: the on/off switch for haptic feedback, the sound switch's
// twin. Before its first frame it shows the stored switch
// (PlayerData::IsHaptics) and switches haptics on or off to match; from then
// on every change of the toggle is stored and applied at once. While off, no
// pulse reaches the device. The initial state is not written back.

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Toggle;
}

class HapticsSwitcher : public engine::Component {
    DEFLECT_COMPONENT(HapticsSwitcher)
public:
    // Raises NullReferenceError when no toggle is set.
    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnToggleChanged(bool isOn);

    engine::Ref<engine::Toggle> toggle;
    engine::Subscription toggleChanged_;
};
