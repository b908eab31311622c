#include "game/flow/phase_hooks.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/storage/stored_settings.h"
#include "game/ball/ball.h"
#include "game/building/build_panel.h"
#include "game/flow/game_root.h"
#include "game/flow/level_preparer.h"
#include "game/flow/replay_capture.h"
#include "game/levels/analytics.h"
#include "game/levels/coin_settings.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"
#include "game/ui/result_screen.h"
#include "game/ui/result_screen_data.h"
#include "game/ui/ui_root.h"

PhaseHooks::PhaseHooks(GameRoot& root)
    : root_(root),
      levelCount_(PlayerData::Instance().LevelCount()),
      level_(PlayerData::Instance().CurrentLevel()),
      startTime_(engine::Time::CurrentTime()) {}

namespace {

std::string LevelName() {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    return LevelBuilder::GetLevelName(level ? level->Scene.ScenePath() : std::string());
}

}  // namespace

int PhaseHooks::PlayTimeSeconds() const {
    // Rounded up to whole seconds; a hair over a whole second from float time still counts as that second.
    return static_cast<int>(std::ceil(endTime_ - startTime_ - 1e-6));
}

void PhaseHooks::LevelStart() {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    if (level && level->overrideCameraY) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) throw engine::NullReferenceError("There is no main camera to move to the level's height.");
        glm::vec3 p = camera->GetTransform().Position();
        camera->GetTransform().SetPosition({p.x, level->CameraY, p.z});
    }
    root_.ball_ = engine::FindObjectOfType<::Ball>();
    Analytics::SendLevelStart(level_, LevelName(), levelCount_, "default", LevelBuilder::CurrentLoop(),
                              LevelBuilder::IsRandomLevel(), "normal", "classic");
    PlayerData::Instance().SetLevelCount(PlayerData::Instance().LevelCount() + 1);
}

void PhaseHooks::SnapPointConsumer(Transition& transition) {
    engine::Log::Info("LOADING EXIT DATA");
    if (auto data = std::dynamic_pointer_cast<LevelPreparer::ExitData>(transition.ExitData()))
        root_.snapPoints_ = data->SnapPoints;
    board_.Restore(level_, LevelName());
}

void PhaseHooks::HideBuildPanel() { UIRoot::Instance().BuildPanel()->GetGameObject().SetActive(false); }

std::shared_ptr<Orvane::StateMachine::EnterDataBase> PhaseHooks::FinishProducer(Transition& transition) {
    endTime_ = engine::Time::CurrentTime();
    bool won = transition.trigger() == GameTriggers::Win;
    UI::ResultScreenData data;
    data.IsWin = won;
    if (!won) data.Reason = root_.loseReason_;
    data.NextButtonCallback = engine::Action::Method<&GameRoot::Restart>(&root_);
    if (won && root_.ball_) {
        if (auto code = CaptureReplay(BoardLayout::Current(), root_.ball_->SpeedMultiplier())) {
            root_.replayCode_ = code->ToText();
            engine::Log::Info("Replay code: " + root_.replayCode_);
        }
    }
    PlayerData& player = PlayerData::Instance();
    data.CoinsBefore = player.Coins();
    if (won) {
        // A first try: no loss of this level since it was reached (a loss replays it).
        if (const CoinSettings* coins = CoinSettings::Instance())
            data.CoinsEarned = coins->Reward(level_, player.LoseStrick() == 0);
        data.CoinsEarned = player.AddCoins(data.CoinsEarned) - data.CoinsBefore;
    }
    UIRoot::Instance().ResultScreen()->Show(data);
    board_.Finish();
    // Losses in a row of this level (a loss replays it): two of them bring the hint button.
    PlayerData::Instance().SetLoseStrick(won ? 0 : PlayerData::Instance().LoseStrick() + 1);
    if (won) PlayerData::Instance().SetCurrentLevel(PlayerData::Instance().CurrentLevel() + 1);
    // A finished level is the point a damaged store falls back to.
    PlayerData::Instance().KeepLastGood();
    Analytics::SendLevelFinish(level_, LevelName(), levelCount_, "default", LevelBuilder::CurrentLoop(),
                               LevelBuilder::IsRandomLevel(), "normal", "classic", won ? "win" : "lose",
                               PlayTimeSeconds(), 100, 1);
    return nullptr;
}
