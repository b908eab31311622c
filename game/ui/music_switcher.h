#pragma once
// MusicSwitcher: the on/off switch for the music, beside the sound switch.
// Before its first frame it shows the stored switch (PlayerData::IsMusic);
// every change of the toggle is stored ("IsMusic", 1/0) and applied to the
// playing music at once. The initial state is not written back.

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Toggle;
}

class MusicSwitcher : public engine::Component {
    DEFLECT_COMPONENT(MusicSwitcher)
public:
    // Raises NullReferenceError when no toggle is set.
    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnToggleChanged(bool isOn);

    engine::Ref<engine::Toggle> toggle;
    engine::Subscription toggleChanged_;
};
