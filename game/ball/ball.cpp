#include "game/ball/ball.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/tween/tween_service.h"
#include "game/ball/block.h"
#include "game/ball/block_layer_mask.h"
#include "game/ball/collider_linker.h"
#include "game/flow/game_root.h"
#include "game/levels/game_settings.h"
#include "game/levels/level_builder.h"

namespace {

constexpr float kTargetSearchDistance = 1000.0f;
constexpr float kSlowdownSeconds = 0.5f;

}  // namespace

glm::vec3 Ball::Position() const { return GetTransform().Position(); }

const BallSettings& Ball::settings() const {
    const GameSettings* game = GameSettings::Instance();
    if (!game)
        throw engine::NullReferenceError(
            "There are no game settings; the ball reads its speeds from GameSettings.BallSettings.");
    return game->BallSettings;
}

float Ball::GetSpeed() const {
    if (forcedSpeed) return *forcedSpeed;
    const BallSettings& s = settings();
    return s.MinSpeed + (s.MaxSpeed - s.MinSpeed) * std::clamp(speedMultiplier, 0.0f, 1.0f);
}

void Ball::Move(const glm::vec3& direction) { controller->Move(direction * GetSpeed() * engine::Time::DeltaTime()); }

void Ball::MoveToPosition(const glm::vec3& vector) { controller->Move(vector); }

void Ball::Play() {
    if (engine::GameObject* arrow = directionArrow.Get()) arrow->SetActive(false);
    // The blocks carry the ball with tweens: the tween service (and its room
    // for tweens) is made now rather than at the first block.
    engine::TweenService::Current();
    LaunchFreeMove(GetTransform().Forward());
}

void Ball::LaunchFreeMove(const glm::vec3& direction) {
    isInBlock = false;
    targetBlock = GetTargetBlock(direction);
    moveMoveState = MoveState::FreeMove;
}

engine::Ref<Block> Ball::GetTargetBlock(const glm::vec3& direction) const {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(Position(), direction, hit, kTargetSearchDistance, BlockLayerMask())) return nullptr;
    return Block::Of(ColliderLinker::GetColliderTransform(*hit.collider));
}

void Ball::FixedUpdate() {
    if (isInBlock) {
        bool isEnded = false;
        if (Block* block = targetBlock.Get()) {
            block->Execute(*this, isEnded);
        } else {
            isEnded = true;  // the block went away while holding the ball: it goes on as released
        }
        if (isEnded) {
            CountExit();
            LaunchFreeMove(GetTransform().Forward());
        }
    }
    if (moveMoveState == MoveState::FreeMove) Move(GetTransform().Forward());
}

void Ball::CountExit() {
    ++temp_touches;
    // Without a chosen level (tools, tests) there is no limit.
    const LevelData* level = LevelBuilder::CurrentLevelData();
    if (level && temp_touches >= level->Height) StartSlowdown();
}

void Ball::StartSlowdown() {
    forcedSpeed = GetSpeed();
    engine::TweenService::Current()
        .To<float>([this] { return forcedSpeed.value_or(0.0f); }, [this](float speed) { forcedSpeed = speed; }, 0.0f,
                   kSlowdownSeconds)
        .SetLink(*this)
        .OnComplete([] { GameRoot::Instance().Lose(UI::LoseReason::ExitLimit); });
}

void Ball::OnTriggerEnter(engine::Collider& other) {
    if (isInBlock) return;
    Block* block = Block::Of(ColliderLinker::GetColliderTransform(other));
    if (!block || targetBlock != block) return;
    isInBlock = true;
    bool isBlockCaptureControl = false;
    block->Enter(*this, isBlockCaptureControl);
    if (isBlockCaptureControl) moveMoveState = MoveState::BlockControlling;
}

void Ball::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    Block* block = Block::Of(ColliderLinker::GetColliderTransform(*hit.collider));
    if (block && targetBlock == block) block->OnCollision(*this);
}

void Ball::OnCollisionEnter(const engine::Collision& collision) {
    Block* block = Block::Of(ColliderLinker::GetCollisionTransform(collision));
    if (block && targetBlock == block) block->OnVisualCollision(*this);
}

void Ball::Reflect(engine::FieldVisitor& v) {
    v.Field("controller", controller);
    v.Field("directionArrow", directionArrow);
}

std::string ToString(Ball::MoveState state) {
    switch (state) {
        case Ball::MoveState::Idle: return "Idle";
        case Ball::MoveState::FreeMove: return "FreeMove";
        case Ball::MoveState::BlockControlling: return "BlockControlling";
    }
    return std::to_string(static_cast<int>(state));
}
