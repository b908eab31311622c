#pragma once
// GameRoot: runs one play of one level. Before its first frame it builds the
// phase machine "gameroot" (Loading -> Building -> PowerSelect -> Game ->
// Finish) and starts it in Loading; the phase controllers, the ball and the
// blocks fire the triggers that move it on. Reach it as GameRoot::Instance().
// Nothing starts while the level builder has chosen no level.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "game/flow/game_states.h"
#include "game/ui/lose_reason.h"
#include "game/util/component_singleton.h"
#include "statemachine/state_machine.h"

class Ball;
namespace Core {
class SnapPoint;
}
class PhaseHooks;

class GameRoot : public ComponentSinglton<GameRoot> {
    DEFLECT_COMPONENT(GameRoot)
public:
    GameRoot();
    ~GameRoot() override;

    // The machine's current phase; Loading while no machine exists.
    GameStates CurrentState() const;
    // Raises NullReferenceError when set-up built no machine.
    void Fire(GameTriggers trigger);
    // Loads the scene "Loading" in single mode: a new start-up begins. With a
    // screen curtain, the load starts once it has closed over the screen (a
    // fifth of a second); a second call while it closes loads nothing more.
    void Restart();
    // Records why the play is being lost and fires Lose; the result screen
    // and the log of the finish show the reason.
    void Lose(UI::LoseReason reason);
    // The reason given to the last Lose of this play; None until then.
    UI::LoseReason LastLoseReason() const noexcept { return loseReason_; }

    // The level's ball, found when Loading is entered.
    const engine::Ref<::Ball>& Ball() const noexcept { return ball_; }
    // The level's snap points, handed over when Loading is left.
    const std::vector<engine::Ref<Core::SnapPoint>>& SnapPoints() const noexcept { return snapPoints_; }

    // After a win: the play's replay code (see ReplayCode); empty before and after a loss.
    const std::string& ReplayCode() const noexcept { return replayCode_; }

    void Start() override;
    void OnDisable() override;
    void Reflect(engine::FieldVisitor& v) override;

private:
    friend class PhaseHooks;
    using Machine = Orvane::StateMachine::StateMachine<GameStates, GameTriggers>;

    // The controllers of Loading, Building and PowerSelect: components that
    // implement IStateController (set in the editor).
    engine::Ref<engine::Component> levelPreparerState;
    engine::Ref<engine::Component> buildState;
    engine::Ref<engine::Component> powerSelectState;

    std::unique_ptr<Machine> stateMachine;
    std::unique_ptr<PhaseHooks> hooks_;
    engine::Ref<::Ball> ball_;
    std::vector<engine::Ref<Core::SnapPoint>> snapPoints_;
    std::string replayCode_;
    UI::LoseReason loseReason_ = UI::LoseReason::None;
};
