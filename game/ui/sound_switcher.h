#pragma once
// SoundSwitcher: the on/off switch for all game audio. Before its first frame
// it shows the stored switch (PlayerData::IsSound) and sets the global volume
// to match; from then on every change of the toggle is stored and applied to
// the global volume (1 for on, 0 for off). The initial state is not written
// back to the store.

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Toggle;
}

class SoundSwitcher : public engine::Component {
    DEFLECT_COMPONENT(SoundSwitcher)
public:
    // Raises NullReferenceError when no toggle is set.
    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnToggleChanged(bool isOn);

    engine::Ref<engine::Toggle> toggle;
    engine::Subscription toggleChanged_;
};
