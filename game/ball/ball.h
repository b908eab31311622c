#pragma once
// Ball: the one moving piece of a level, next to a character controller. It
// stays still until Play (the power phase launches it); then, every physics
// step, it either rolls straight along its own forward direction or lets the
// block it is inside move it:
//   * at launch, and whenever a block releases it, it casts a ray along its
//     heading for the next block on the block layers (its target);
//   * entering the target's trigger volume hands it to that block (Enter),
//     which may capture it; the block reports the release from Execute;
//   * controller hits and physics contacts with the target reach the block
//     as OnCollision and OnVisualCollision;
//   * it counts the blocks it has left: once the count reaches the level's
//     Height it slows to a stop over 0.5 s and fires Lose on the game root;
//   * a play always ends: once launched in a level, the ball that leaves the
//     board's area (the fixed blocks, gutter ring included, the snap points
//     and its start, plus one cell) loses the level (LoseReason::LeftBoard),
//     and so does a ball that goes on without entering or leaving a block for
//     longer than crossing the area's longer side (plus two cells) takes at
//     its speed (LoseReason::Stalled). Each logs the reason.
// Trigger volumes of other blocks, crossed on the way, change nothing.
// Main thread only: physics step, contact notifications, tween callbacks.

#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/character_controller.h"

class Block;
class BallSettings;
class GameRoot;

class Ball : public engine::Component {
    DEFLECT_COMPONENT(Ball)
public:
    enum class MoveState {
        Idle = 0,              // before launch; the ball does not move by itself
        FreeMove = 1,          // it moves itself along its forward direction every physics step
        BlockControlling = 2,  // a block has captured it and moves it
    };

    // The world position of the ball's transform.
    glm::vec3 Position() const;

    // The launch power: the interpolation factor between the minimum and the
    // maximum speed (clamped to 0..1 when used). 1 unless set.
    float SpeedMultiplier() const noexcept { return speedMultiplier; }
    void SetSpeedMultiplier(float value) noexcept { speedMultiplier = value; }

    // The speed now, in units per second: the forced speed once the slowdown
    // has begun, else MinSpeed + (MaxSpeed - MinSpeed) * clamp(power, 0, 1)
    // from GameSettings.BallSettings. Raises NullReferenceError when no game
    // settings are packaged.
    float GetSpeed() const;

    // One controller move by direction * GetSpeed() * the engine's time step
    // (the fixed step inside a physics step); `direction` is not normalised.
    void Move(const glm::vec3& direction);
    // One controller move by `vector` itself: a displacement, not a target.
    void MoveToPosition(const glm::vec3& vector);

    // The launch: hides the direction arrow, then LaunchFreeMove(forward).
    void Play();
    // Starts free motion with the next target searched along `direction`. The
    // motion itself always follows the ball's forward direction, so callers
    // pass that direction.
    void LaunchFreeMove(const glm::vec3& direction);

    // What the ball is doing, for the game's tools and tests.
    MoveState CurrentMoveState() const noexcept { return moveMoveState; }
    // The block ahead or holding the ball; empty when none lies ahead.
    const engine::Ref<Block>& TargetBlock() const noexcept { return targetBlock; }
    // From entering the target's trigger volume until the target releases the ball.
    bool IsInBlock() const noexcept { return isInBlock; }
    // The blocks left since the level started.
    int BlocksLeft() const noexcept { return temp_touches; }
    // The slowdown's speed, once the exit limit has been reached.
    std::optional<float> ForcedSpeed() const noexcept { return forcedSpeed; }

    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // "controller", "directionArrow" (set in the editor).
    void Reflect(engine::FieldVisitor& v) override;

private:
    const BallSettings& settings() const;
    // The block of the closest collider on the block layers within 1000
    // units along `direction`, or empty.
    engine::Ref<Block> GetTargetBlock(const glm::vec3& direction) const;
    // Counts a block exit and starts the slowdown when the limit is reached.
    void CountExit();
    void StartSlowdown();
    // The board's area and the watch over a play that would never end.
    void MeasureArea();
    void WatchPlay();
    void EndPlay(bool leftBoard);

    engine::Ref<engine::CharacterController> controller;
    engine::Ref<engine::GameObject> directionArrow;
    engine::Ref<Block> targetBlock;
    MoveState moveMoveState = MoveState::Idle;
    bool isInBlock = false;
    int temp_touches = 0;
    float speedMultiplier = 1.0f;
    std::optional<float> forcedSpeed;
    struct Area {
        float minX, maxX, minZ, maxZ;
    };
    std::optional<Area> area_;   // measured at launch, in a level only
    engine::Ref<GameRoot> root_;
    float sinceBlock_ = 0.0f;    // game time since the ball last entered or left a block
    bool playEnded_ = false;
};

// The member's name ("FreeMove").
std::string ToString(Ball::MoveState state);
