/*
 * One table-driven test runs six listening components through the same life cycle. Each row has a
 * function that adds its component to an inactive object and fills in its widget fields; the loop
 * then activates the object, steps the world so the component subscribes, destroys it and steps
 * again. The listener counts are read before and after, and the surviving button and toggle are
 * fired last. The order matters: the fields must be set before activation, and the widgets must
 * outlive the listener.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/objects.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/toggle.h"
#include "game/ui/game_ui_types.h"
#include "game/ui/haptics_switcher.h"
#include "game/ui/music_switcher.h"
#include "game/ui/result_screen.h"
#include "game/ui/settings_panel.h"
#include "game/ui/share_button.h"
#include "game/ui/sound_switcher.h"
#include "tests/engine/ui/ui_world.h"
#include "tests/game/ui/editor_fields.h"

namespace {

// The widgets a listener binds to live on an object of their own; the
// listener's object is destroyed and the widgets are used afterwards. A
// component that left its listener behind would be called after it was freed
// (the address sanitizer stops there) and leaves the listener count raised.
class ListenerLifetime : public ::testing::Test {
protected:
    ListenerLifetime() { engine::StoredSettings::SetBackend(nullptr); }

    uitest::UiWorld ui;
};

TEST_F(ListenerLifetime, AComponentDestroyedBeforeItsWidgetsIsNeverCalledAgain) {
    struct Widgets {
        engine::Button& button;
        engine::Toggle& toggle;
        engine::CanvasGroup& group;
    };
    // The name labels failure messages and the listener's object. The function sets only the
    // fields needed for binding, and the loop calls it while the object is inactive.
    struct Case {
        std::string name;
        std::function<void(engine::GameObject&, Widgets&)> attach;
    };
    const Case cases[] = {
        {"SoundSwitcher",
         [](engine::GameObject& o, Widgets& w) {
             gametest::SetEditorFields(o.AddComponent<SoundSwitcher>(), {{"toggle", gametest::Ref(w.toggle)}});
         }},
        {"MusicSwitcher",
         [](engine::GameObject& o, Widgets& w) {
             gametest::SetEditorFields(o.AddComponent<MusicSwitcher>(), {{"toggle", gametest::Ref(w.toggle)}});
         }},
        {"HapticsSwitcher",
         [](engine::GameObject& o, Widgets& w) {
             gametest::SetEditorFields(o.AddComponent<HapticsSwitcher>(), {{"toggle", gametest::Ref(w.toggle)}});
         }},
        {"ShareButton",
         [](engine::GameObject& o, Widgets& w) {
             gametest::SetEditorFields(o.AddComponent<UI::ShareButton>(), {{"button", gametest::Ref(w.button)}});
         }},
        {"SettingsPanel",
         [](engine::GameObject& o, Widgets& w) {
             // Both button fields point at the same button, so whatever the panel adds through
             // either one has to be gone for the count to reach 0.
             gametest::SetEditorFields(o.AddComponent<UI::SettingsPanel>(),
                                       {{"panel", gametest::Ref(w.group)},
                                        {"gearButton", gametest::Ref(w.button)},
                                        {"closeButton", gametest::Ref(w.button)}});
         }},
        {"ResultScreen",
         [](engine::GameObject& o, Widgets& w) {
             gametest::SetEditorFields(o.AddComponent<UI::ResultScreen>(), {{"nextButton", gametest::Ref(w.button)}});
         }},
    };
    for (const Case& c : cases) {
        auto& widgetObject = ui.Make("Widgets").GetGameObject();
        widgetObject.AddComponent<engine::Image>();
        // Holds references into the widget object, good until it is destroyed at the end of the
        // round.
        Widgets w{widgetObject.AddComponent<engine::Button>(), widgetObject.AddComponent<engine::Toggle>(),
                  widgetObject.AddComponent<engine::CanvasGroup>()};
        auto& listener = ui.Make(c.name).GetGameObject();
        listener.SetActive(false);  // Awake waits for the fields, as in a loaded scene
        c.attach(listener, w);
        listener.SetActive(true);
        ui.world.Step();  // Awake and Start: the listeners are added
        // The switchers bind to the toggle and the others to the button, so the sum covers both
        // kinds. Without this check a component that never subscribed would pass the zero counts
        // below.
        ASSERT_GT(w.button.OnClick().ListenerCount() + w.toggle.OnValueChanged().ListenerCount(), 0u) << c.name;

        engine::Destroy(&listener);
        ui.world.Step();
        EXPECT_EQ(w.button.OnClick().ListenerCount(), 0u) << c.name;
        EXPECT_EQ(w.toggle.OnValueChanged().ListenerCount(), 0u) << c.name;
        w.button.OnClick().Invoke();
        // Negating the current value makes this a real change, whichever state the component left
        // the toggle in.
        w.toggle.SetIsOn(!w.toggle.IsOn());
        // Clears the widgets at once, so the next case starts with fresh ones at zero listeners.
        engine::DestroyImmediate(&widgetObject);
    }
}

}  // namespace
