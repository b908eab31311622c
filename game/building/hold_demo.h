#pragma once
// HoldDemo: the tutorial hand shows the long press once in a player's life.
// On a level after the first, the first time the player drops a block while
// another cell is still free, the hand (BuilderTutorial) presses the block
// that was just built, holds it past the long-press time, carries it to a
// free cell and lets go, once, `delay` seconds after the drop. The first
// level has its own tutorial; a level with one cell has nowhere to move to
// (its first drop ends Building). Once shown it is stored (PlayerData's
// IsHoldShown) and never shown again. It shows only in Building: a press,
// the end of Building or a block in hand puts the hand away at once.

#include "engine/base/subscription.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tasks/task.h"

namespace Core {

class Builder;
class BuildableItem;

class HoldDemo : public engine::Component {
    DEFLECT_COMPONENT(HoldDemo)
public:
    // Seconds of game time between the drop and the hand.
    float delay = 0.5f;

    // True from the drop that starts it until the hand is gone again.
    bool IsRunning() const noexcept { return pending_ || showing_; }

    void Start() override;
    void Update() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    void OnDropped(BuildableItem& block);
    engine::Task ShowAfterDelay();
    void Stop();

    void Listen();

    engine::Ref<Builder> builder_;
    engine::Subscription dropped_;
    engine::Ref<BuildableItem> block_;
    bool pending_ = false;
    bool showing_ = false;
};

}  // namespace Core
