#pragma once
// HintButton: the hint for a player who is stuck. After kLossesBeforeHint
// losses in a row on the level (PlayerData::LoseStrick; a loss replays the
// same level, so these are losses of this level) the button shows during
// Building. Each press shows one correct block on one cell with the builder
// tutorial's hand: the panel entry and the cell of a winning board (the
// solver's solutions of the level, LevelSolutions), the next one per press,
// never more than one at a time.
// Hints stop short of the answer: a play gets at most one hint fewer than
// the level has snap points (a one-cell level gets its one), then the button
// goes. It comes with a short pulse. The hand goes once that
// block is built, or when Building ends.

#include <optional>

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/flow/board_layout.h"

namespace engine {
class Button;
class CanvasGroup;
}  // namespace engine
namespace Core {
class Builder;
class BuildableItem;
}  // namespace Core

class HintButton : public engine::Component {
    DEFLECT_COMPONENT(HintButton)
public:
    static constexpr int kLossesBeforeHint = 2;
    // The pulse the button comes with: up to kPulseScale and back, kPulseLoops
    // halves of kPulseDuration seconds each (two beats).
    static constexpr float kPulseScale = 1.25f, kPulseDuration = 0.16f;
    static constexpr int kPulseLoops = 4;

    // How many hints a play of a level with `snapPoints` snap points gets:
    // one fewer than its snap points, so hints stop short of the answer; a
    // level of one snap point still gets its one.
    static int HintsAllowed(int snapPoints) noexcept;

    // Shows the next hint, if the button is showing. The button's click.
    void OnHintPressed();

    // True while the button is offered (Building, enough losses, hints left).
    bool IsOffered() const noexcept { return offered_; }
    // The hint on show: a snap point and the panel entry for it; empty when none.
    const std::optional<Placement>& CurrentHint() const noexcept { return hint_; }
    int HintsShown() const noexcept { return hintsShown_; }

    // Binds the button's click.
    void Start() override;
    // Shows or hides the button as the phase and the board change.
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnBlockBuilt(Core::BuildableItem& block);
    void SetOffered(bool offered);
    void HideHand();

    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::Button> button;
    engine::Ref<Core::Builder> builder_;
    engine::Subscription clicked_, built_;
    bool offered_ = false;
    int hintsShown_ = 0;
    std::optional<Placement> hint_;
};
