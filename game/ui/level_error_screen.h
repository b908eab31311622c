#pragma once
// LevelErrorScreen: the panel shown instead of a level that could not be
// opened (a file missing or damaged). It says so, names the fault in small
// print, and offers one button that goes on to the next level. Like the
// result screen it is visible while its own scene object is active.
//
// It lives in the loading scene, so it can be shown whatever else failed to
// load. Its labels and button are set in the editor; missing ones are skipped.

#include <string>

#include "engine/base/subscription.h"
#include "engine/base/delegate.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace UI {

class LevelErrorScreen : public engine::Component {
    DEFLECT_COMPONENT(LevelErrorScreen)
public:
    // Shows `fault` under the header and activates the screen; the button
    // then calls `onNext` (once per click).
    void Show(const std::string& fault, engine::Action onNext);
    // The button's click.
    void OnNextButtonClick();

    bool IsShown() const;
    // The fault of the current showing ("" before the first).
    const std::string& Fault() const noexcept { return fault_; }

    void Awake() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Text> faultLabel;
    engine::Ref<engine::Button> nextButton;
    engine::Subscription nextClick_;
    std::string fault_;
    engine::Action onNext_;
};

}  // namespace UI
