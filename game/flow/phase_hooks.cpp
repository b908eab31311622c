#include "game/flow/phase_hooks.h"

#include <cmath>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "game/flow/game_root.h"
#include "game/levels/level_builder.h"
#include "game/levels/player_data.h"

PhaseHooks::PhaseHooks(GameRoot& root)
    : root_(root),
      levelCount_(PlayerData::Instance().LevelCount()),
      level_(PlayerData::Instance().CurrentLevel()),
      startTime_(engine::Time::CurrentTime()) {}

void PhaseHooks::LevelStart() {
    const LevelData* level = LevelBuilder::CurrentLevelData();
    if (level && level->overrideCameraY) {
        engine::Camera* camera = engine::Camera::Main();
        if (!camera) throw engine::NullReferenceError("There is no main camera to move to the level's height.");
        glm::vec3 p = camera->GetTransform().Position();
        camera->GetTransform().SetPosition({p.x, level->CameraY, p.z});
    }
    PlayerData::Instance().SetLevelCount(PlayerData::Instance().LevelCount() + 1);
}

void PhaseHooks::SnapPointConsumer(Transition&) { engine::Log::Info("LOADING EXIT DATA"); }

void PhaseHooks::HideBuildPanel() {}

std::shared_ptr<Orvane::StateMachine::EnterDataBase> PhaseHooks::FinishProducer(Transition& transition) {
    endTime_ = engine::Time::CurrentTime();
    bool won = transition.trigger() == GameTriggers::Win;
    if (won) PlayerData::Instance().SetCurrentLevel(PlayerData::Instance().CurrentLevel() + 1);
    return nullptr;
}
