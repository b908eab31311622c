#pragma once
// SettingsPanel: the settings behind the gear button — the sound switch, the
// haptics switch, the analytics choice and the game's version. The gear opens
// the panel, its close button (or the gear again) closes it. The panel is
// hidden through its canvas group, never deactivated, so the switches on it
// apply their stored state from the first frame whether it is open or not.
// While open, its backdrop takes every touch meant for the interface below.
// It comes in by sliding: the backdrop fades in while the card rises
// `slideDistance` into its place (kOpenSeconds), and goes the same way down
// (kCloseSeconds). It takes and lets go of touches at once, whatever the
// slide shows; the card rests where its layout put it.

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include <glm/vec2.hpp>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class RectTransform;
class CanvasGroup;
class Text;
}  // namespace engine

namespace UI {

class SettingsPanel : public engine::Component {
    DEFLECT_COMPONENT(SettingsPanel)
public:
    static constexpr float kOpenSeconds = 0.28f, kCloseSeconds = 0.2f;
    float slideDistance = 140.0f;

    void Open();
    void Close();
    bool IsOpen() const noexcept { return open_; }
    // True while it slides in or out.
    bool IsMoving() const noexcept { return motion_.IsActive(); }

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
    engine::Ref<engine::RectTransform> card;
    bool open_ = false;
    bool started_ = false;
    glm::vec2 cardRest_{0.0f};
    engine::Tween motion_;
};

}  // namespace UI
