#include "game/ball/ball.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collision.h"
#include "engine/physics/controller_collider_hit.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/tween/tween_service.h"
#include "game/ball/ball_view.h"
#include "game/ball/block.h"
#include "game/ball/block_layer_mask.h"
#include "game/ball/collider_linker.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/levels/game_settings.h"
#include "game/levels/level_builder.h"

namespace {

constexpr float kTargetSearchDistance = 1000.0f;
constexpr float kSlowdownSeconds = 0.5f;
constexpr float kCell = 5.0f;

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
    MeasureArea();
    LaunchFreeMove(GetTransform().Forward());
}

void Ball::MeasureArea() {
    area_.reset();
    sinceBlock_ = 0.0f;
    playEnded_ = false;
    // Without a chosen level (tools, tests) nothing is watched.
    if (!LevelBuilder::CurrentLevelData()) return;
    const glm::vec3 start = Position();
    Area area{start.x, start.x, start.z, start.z};
    auto grow = [&area](const glm::vec3& p) {
        area.minX = std::min(area.minX, p.x), area.maxX = std::max(area.maxX, p.x);
        area.minZ = std::min(area.minZ, p.z), area.maxZ = std::max(area.maxZ, p.z);
    };
    // The level's own blocks (the gutter ring is made of them); the panel's
    // templates stand on a preview stage far off the board and are left out.
    for (Block* block : engine::FindObjectsOfType<Block>())
        if (!block->GetGameObject().GetComponent<Core::BuildableItem>()) grow(block->GetTransform().Position());
    root_ = engine::FindObjectOfType<GameRoot>();
    if (GameRoot* root = root_.Get())
        for (const auto& snap : root->SnapPoints())
            if (const Core::SnapPoint* point = snap.Get()) grow(point->GetTransform().Position());
    area.minX -= kCell, area.maxX += kCell, area.minZ -= kCell, area.maxZ += kCell;
    area_ = area;
}

void Ball::WatchPlay() {
    if (!area_ || playEnded_ || forcedSpeed) return;
    // Only a play under way is watched: after a win or a loss the ball may go on being carried.
    const GameRoot* root = root_.Get();
    if (!root || root->CurrentState() != GameStates::Game) return;
    const glm::vec3 p = Position();
    if (p.x < area_->minX || p.x > area_->maxX || p.z < area_->minZ || p.z > area_->maxZ) {
        EndPlay(true);
        return;
    }
    sinceBlock_ += engine::Time::DeltaTime();
    const float longest = std::max(area_->maxX - area_->minX, area_->maxZ - area_->minZ) + 2.0f * kCell;
    const float speed = GetSpeed();
    if (speed > 0.0f && sinceBlock_ > longest / speed) EndPlay(false);
}

void Ball::EndPlay(bool leftBoard) {
    playEnded_ = true;
    moveMoveState = MoveState::Idle;
    const glm::vec3 p = Position();
    char where[64];
    std::snprintf(where, sizeof where, "(%.1f, %.1f)", p.x, p.z);
    if (leftBoard)
        engine::Log::Info(std::string("The ball left the board's area at ") + where + ": the level is lost (LeftBoard)");
    else
        engine::Log::Info(std::string("The ball went ") + std::to_string(sinceBlock_).substr(0, 4) +
                          " s without entering or leaving a block, at " + where + ": the level is lost (Stalled)");
    root_->Lose(leftBoard ? UI::LoseReason::LeftBoard : UI::LoseReason::Stalled);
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
            sinceBlock_ = 0.0f;
            CountExit();
            LaunchFreeMove(GetTransform().Forward());
        }
    }
    if (moveMoveState == MoveState::FreeMove) Move(GetTransform().Forward());
    if (moveMoveState != MoveState::Idle) WatchPlay();
}

void Ball::CountExit() {
    ++temp_touches;
    // Without a chosen level (tools, tests) there is no limit.
    const LevelData* level = LevelBuilder::CurrentLevelData();
    if (level && temp_touches >= level->Height) StartSlowdown();
}

void Ball::StartSlowdown() {
    forcedSpeed = GetSpeed();
    if (auto* view = GetGameObject().GetComponent<BallView>()) view->Deflate();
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
    sinceBlock_ = 0.0f;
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
