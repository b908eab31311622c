#pragma once
// SettingsPanel: the settings behind the gear button — the sound switch, the
// haptics switch, the analytics choice and the game's version. The gear opens
// the panel, its close button (or the gear again) closes it. The panel is
// hidden through its canvas group, never deactivated, so the switches on it
// apply their stored state from the first frame whether it is open or not.
// While open, its backdrop takes every touch meant for the interface below.

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine

namespace UI {

class SettingsPanel : public engine::Component {
    DEFLECT_COMPONENT(SettingsPanel)
public:
    void Open();
    void Close();
    bool IsOpen() const noexcept { return open_; }

    // Binds the buttons, writes the version line and starts closed.
    // Raises NullReferenceError when the panel group is not set.
    void Start() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnGear();
    void Show(bool open);

    engine::Ref<engine::CanvasGroup> panel;
    engine::Ref<engine::Button> gearButton;
    engine::Ref<engine::Button> closeButton;
    engine::Subscription gearClick_, closeClick_;
    engine::Ref<engine::Text> versionLabel;
    bool open_ = false;
};

}  // namespace UI
