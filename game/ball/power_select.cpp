#include "game/ball/power_select.h"

#include <string>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "game/ball/ball.h"
#include "game/ball/power_slider.h"
#include "game/flow/game_root.h"
#include "game/levels/player_data.h"
#include "game/util/default_text.h"

namespace States {

namespace {
using PowerListener = engine::ActionOf<float>;
}  // namespace

void PowerSelect::OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase>) {
    PowerSlider& powerSlider = *slider;
    powerSlider.GetGameObject().SetActive(true);
    selected_ = powerSlider.PowerSelected.Subscribe(PowerListener::Method<&PowerSelect::OnPowerSelected>(this));
    changed_ = powerSlider.PowerChanged.Subscribe(PowerListener::Method<&PowerSelect::OnPowerValueChanged>(this));
    if (PlayerData::Instance().CurrentLevel() == 1) tutorialHand->SetActive(true);
}

void PowerSelect::OnPowerValueChanged(float) {
    changed_.Reset();
    tutorialHand->SetActive(false);
}

void PowerSelect::OnPowerSelected(float power) {
    selected_.Reset();
    GameRoot& root = GameRoot::Instance();
    ::Ball& ball = *root.Ball();
    ball.SetSpeedMultiplier(power);
    ball.Play();
    engine::Log::Info(kSpeedPowerLine + Utility::ToDefaultText(power));
    root.Fire(GameTriggers::LaunchBall);
}

std::shared_ptr<Orvane::StateMachine::ExitDataBase> PowerSelect::OnExited() {
    slider->GetGameObject().SetActive(false);
    selected_.Reset();
    return nullptr;
}

void PowerSelect::Reflect(engine::FieldVisitor& v) {
    v.Field("slider", slider);
    v.Field("tutorialHand", tutorialHand);
}

}  // namespace States
