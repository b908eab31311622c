#pragma once
// PowerSelect: the controller of the PowerSelect phase. On entry it shows the
// power slider (and, on level 1, a hand hint that goes at the first slider
// movement); when the finger is lifted from the slider it sets the ball's
// SpeedMultiplier to the chosen power, launches the ball, logs
// "SPEED POWER <power>" and fires LaunchBall, once. On exit it hides the slider.

#include <memory>

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "statemachine/state_controller.h"

class PowerSlider;
namespace engine {
class GameObject;
}

namespace States {

class PowerSelect : public engine::Component, public Orvane::StateMachine::IStateController {
    DEFLECT_COMPONENT(PowerSelect)
public:
    // The prefix of the launch line; the power follows in the default text form of a float.
    static constexpr const char* kSpeedPowerLine = "SPEED POWER ";

    // Shows the slider, listens for the first change and the choice, and on
    // level 1 shows the hint. Raises NullReferenceError without a slider (or
    // without a hint on level 1).
    void OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase> data) override;
    // Hides the slider and stops listening for the choice; returns empty.
    std::shared_ptr<Orvane::StateMachine::ExitDataBase> OnExited() override;

    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnPowerValueChanged(float value);
    void OnPowerSelected(float power);

    engine::Ref<PowerSlider> slider;
    engine::Ref<engine::GameObject> tutorialHand;
    // The slider's events while this phase listens; dropped with this
    // controller, so a slider that outlives it never calls into it.
    engine::Subscription selected_, changed_;
};

}  // namespace States
