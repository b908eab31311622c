#pragma once
// ResultScreen: the panel shown when a level ends, with a win or lose header
// and icon and a continue button. The screen is visible while its own scene
// object is active: Show activates it, Hide deactivates it. The button does
// what the current showing's data says and never hides the screen itself.
//
// Its references and texts are set in the editor; a missing label, icon
// control or button fails at first use with NullReferenceError.

#include <optional>
#include <string>

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/ui/result_screen_data.h"

namespace engine {
class AudioClip;
class AudioSource;
class Button;
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace UI {

class ResultScreen : public engine::Component {
    DEFLECT_COMPONENT(ResultScreen)
public:
    // Presents `showData` (header text and icon of its outcome, the button's
    // words, and after a loss the reason in words), keeps it as
    // the current data and activates the screen, then plays the outcome's
    // sound. A later Show replaces both.
    void Show(ResultScreenData showData);
    // Deactivates the screen; the current data stays.
    void Hide();
    // The continue button's click: calls the current data's callback once, if
    // there is a current showing and its callback is set; otherwise nothing.
    void OnNextButtonClick();

    // The data of the current showing; empty before the first Show.
    const std::optional<ResultScreenData>& CurrentData() const noexcept { return currentData; }

    // Binds the continue button's click to OnNextButtonClick.
    void Awake() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    std::string winHeader;
    std::string loseHeader;
    engine::Ref<engine::Sprite> winIcon;
    engine::Ref<engine::Sprite> loseIcon;
    engine::Ref<engine::Text> headerLabel;
    engine::Ref<engine::Image> smileIcon;
    // The continue button (the editor's click binding lives here as a reference).
    engine::Ref<engine::Button> nextButton;
    engine::Subscription nextClick_;
    // Played as a one-shot of `audioSource` when the screen shows; all optional.
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioClip> winSound;
    engine::Ref<engine::AudioClip> loseSound;
    // The continue button's label: winButtonText after a win, loseButtonText
    // after a loss; and a line saying why a play was lost (empty after a win).
    // Both optional.
    engine::Ref<engine::Text> nextLabel;
    std::string winButtonText = "CONTINUE";
    std::string loseButtonText = "TRY AGAIN";
    engine::Ref<engine::Text> reasonLabel;
    std::optional<ResultScreenData> currentData;
};

}  // namespace UI
