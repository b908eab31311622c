#pragma once
// ToggleSwitch: what the settings' on/off switches share. Before its first
// frame the switch puts its stored choice on its toggle (the field "toggle",
// set in the editor) and applies it; from then on every change of the toggle
// goes to the switch, for as long as the switch lives. The choice shown at
// start is never written back: the switch listens only after showing it.
//
// Each switch says where its choice is kept and what it does with it:
//   StoredChoice()         the choice to show at start;
//   ShowsWithoutNotify()   true to put it on the toggle without raising the
//                          toggle's value-changed event (false by default);
//   ApplyAtStart(isOn)     what the shown state sets at start (nothing by default);
//   OnToggleChanged(isOn)  every change after that.

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Toggle;
}

class ToggleSwitch : public engine::Component {
public:
    // Raises NullReferenceError when no toggle is set.
    void Start() override;
    // "toggle".
    void Reflect(engine::FieldVisitor& v) override;

protected:
    ToggleSwitch() = default;

    virtual bool StoredChoice() const = 0;
    virtual bool ShowsWithoutNotify() const { return false; }
    virtual void ApplyAtStart(bool) {}
    virtual void OnToggleChanged(bool isOn) = 0;

private:
    void Changed(bool isOn) { OnToggleChanged(isOn); }

    engine::Ref<engine::Toggle> toggle;
    engine::Subscription toggleChanged_;
};
