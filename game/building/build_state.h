#pragma once
// BuildState: the controller of the Building phase. It does not place blocks
// (the Builder does); it watches the board and fires Built at the first
// per-frame test at which every snap point has a block on it. On level 1 it
// also shows the builder tutorial half a second after entry, until the player
// presses a panel entry; after that press the hand never returns that level.
// Leaving Building ends the tutorial too: the hand never shows in another phase.
//
// The game root holds it as a plain component, so its exit-token field is
// described for injection by RegisterInjection and registered with the
// dependency container in RegisterBuildingFlowTypes().

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/subscription.h"
#include "engine/base/cancellation.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/tasks/task.h"
#include "statemachine/dependency_container.h"
#include "statemachine/state_controller.h"

namespace Core {
class SnapPoint;
}
namespace UI {
class BuildPanel;
}

class BuildState : public engine::Component, public Orvane::StateMachine::IStateController {
    DEFLECT_COMPONENT(BuildState)
public:
    // The tutorial's start delay on level 1, in seconds of scaled game time.
    static constexpr float kTutorialDelay = 0.5f;

    // Marks exitToken as the field that receives the Building state's exit token.
    static void RegisterInjection(DependencyInjection::Registrar<BuildState>& registrar);

    // Starts the Building sequence and returns at once: on level 1 the
    // tutorial is scheduled; the board is tested once per frame at the update
    // stage from the next one on (never within this call) until it is full,
    // then Built is fired. Leaving the state first ends the wait silently.
    void OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase> data) override;
    // The Building phase has no exit data: returns empty.
    std::shared_ptr<Orvane::StateMachine::ExitDataBase> OnExited() override;

    // True when no snap point is free (a board without snap points is full).
    // A destroyed snap point can take no block, so it does not hold the board open.
    static bool IsBoardFull(const std::vector<engine::Ref<Core::SnapPoint>>& snapPoints);

private:
    engine::Task WaitForFullBoard(engine::CancellationToken token);
    void ShowTutorial(float delay);
    engine::Task ShowTutorialAfter(float delay, engine::CancellationToken token);
    void OnBuildItemSelected();
    void StopListening();

    // Cancels the tutorial's start delay at a panel press; linked to this component's destruction.
    std::optional<engine::CancellationTokenSource> itemSelectedToken;
    // The exit token of the current visit of Building (injected before OnEntered).
    engine::CancellationToken exitToken;
    // The build panel's ItemSelected while the tutorial is pending or shown;
    // dropped with this controller, so the panel never calls into a dead one.
    engine::Subscription itemSelected_;
};
