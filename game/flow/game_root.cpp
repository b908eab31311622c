#include "game/flow/game_root.h"
#include "game/ui/screen_curtain.h"

#include "engine/core/scene_manager.h"
#include "engine/haptics/haptics.h"
#include "game/flow/phase_hooks.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "statemachine/state_controller.h"

namespace {

Orvane::StateMachine::IStateController* ControllerOf(const engine::Ref<engine::Component>& component) {
    return dynamic_cast<Orvane::StateMachine::IStateController*>(component.Get());
}

}  // namespace

GameRoot::GameRoot() = default;
GameRoot::~GameRoot() = default;

GameStates GameRoot::CurrentState() const { return stateMachine ? stateMachine->currentState() : GameStates::Loading; }

void GameRoot::Fire(GameTriggers trigger) {
    if (!stateMachine) throw engine::NullReferenceError("The game root has no phase machine: no level was chosen.");
    stateMachine->Fire(trigger);
}

void GameRoot::Lose(UI::LoseReason reason) {
    // The first reason of a play stands: a second loss is dropped by the machine anyway.
    if (loseReason_ == UI::LoseReason::None) loseReason_ = reason;
    Fire(GameTriggers::Lose);
}

void GameRoot::Restart() {
    auto load = [] { engine::SceneManager::LoadSceneAsync("Loading", engine::LoadSceneMode::Single); };
    // The screen fades to the curtain first; the next level comes in as it lifts.
    if (UI::ScreenCurtain* curtain = UI::ScreenCurtain::Current(); curtain && curtain->CloseThen(load)) return;
    load();
}

void GameRoot::Start() {
    if (!LevelBuilder::CurrentLevelData()) return;
    // Haptic feedback is on unless the player switched it off.
    engine::Haptics::SetActive(PlayerData::Instance().IsHaptics());
    hooks_ = std::make_unique<PhaseHooks>(*this);
    stateMachine = std::make_unique<Machine>("gameroot");
    PhaseHooks* h = hooks_.get();
    using engine::Action;
    stateMachine->Configure(GameStates::AnyState, nullptr).SetAsAnyState();
    stateMachine->Configure(GameStates::Loading, ControllerOf(levelPreparerState))
        .OnEnter(Action::Method<&PhaseHooks::LevelStart>(h))
        .OnExitData(engine::ActionOf<PhaseHooks::Transition&>::Method<&PhaseHooks::SnapPointConsumer>(h))
        .Permit(GameTriggers::Loaded, GameStates::Building);
    stateMachine->Configure(GameStates::Building, ControllerOf(buildState))
        .OnExit(Action::Method<&PhaseHooks::HideBuildPanel>(h))
        .Permit(GameTriggers::Built, GameStates::PowerSelect);
    stateMachine->Configure(GameStates::PowerSelect, ControllerOf(powerSelectState))
        .Permit(GameTriggers::LaunchBall, GameStates::Game);
    stateMachine->Configure(GameStates::Game, nullptr)
        .OnEnter(Action([h] { h->HideBuildPanel(); }, "PhaseHooks::HideBuildPanel"))
        .Permit(GameTriggers::Win, GameStates::Finish)
        .Permit(GameTriggers::Lose, GameStates::Finish);
    h->SetEndTime(0);
    stateMachine->Configure(GameStates::Finish, nullptr)
        .OnGetStateData(Orvane::StateMachine::StateDataDelegate<PhaseHooks::Transition>::Method<&PhaseHooks::FinishProducer>(h));
    stateMachine->Start(GameStates::Loading);
}

void GameRoot::OnDisable() {
    try {
        if (!stateMachine) throw engine::NullReferenceError("The game root has no phase machine to tear down.");
        stateMachine->Dispose();
    } catch (...) {
        // Tear-down errors (a missing machine included) are dropped: the scene is going away.
    }
}

void GameRoot::Reflect(engine::FieldVisitor& v) {
    ComponentSinglton<GameRoot>::Reflect(v);
    v.Field("levelPreparerState", levelPreparerState);
    v.Field("buildState", buildState);
    v.Field("powerSelectState", powerSelectState);
}
