#pragma once
// ResetButton: the way to start the board again. During Building, while at
// least one block stands on the board and none is in hand, the button shows;
// a press takes every built block off (Builder::TakeAllOff: each is picked up
// as a long press would pick it, and flies back to its panel entry).

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine

namespace Core {

class Builder;

class ResetButton : public engine::Component {
    DEFLECT_COMPONENT(ResetButton)
public:
    bool IsShown() const noexcept { return shown_; }
    // The button's click.
    void OnResetPressed();

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void SetShown(bool shown);

    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Button> button;
    engine::Ref<Builder> builder_;
    engine::Subscription clicked_;
    bool shown_ = true;  // never the first state applied: Start hides it
};

}  // namespace Core
