#pragma once
// Fixture of the on/off switch tests: a UI world whose 100 x 100 toggles at
// the lower-left corner each get a switch of type `Switch` bound to them, and
// a tap on that corner. The toggle starts in the state given, without notice;
// the switch's Start runs at the next step.

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_world.h"
#include "tests/game/ui/editor_fields.h"

namespace gametest {

template <class Switch>
class SwitchWorld : public ::testing::Test {
protected:
    engine::Toggle& MakeSwitch(bool toggleStartsOn = true) {
        auto& rect = ui.Make("Switch", uitest::Placement{{0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100}});
        rect.GetGameObject().AddComponent<engine::Image>();
        auto& toggle = rect.GetGameObject().AddComponent<engine::Toggle>();
        toggle.SetIsOnWithoutNotify(toggleStartsOn);
        auto& switcher = rect.GetGameObject().AddComponent<Switch>();
        SetEditorFields(switcher, {{"toggle", Ref(toggle)}});
        return toggle;
    }

    void Tap() {
        ui.world.Platform().PointerDown({50, 50});
        ui.world.Step();
        ui.world.Platform().PointerUp({50, 50});
        ui.world.Step();
    }

    uitest::UiWorld ui;
};

}  // namespace gametest
