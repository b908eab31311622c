#pragma once
// Gates: the goal. They capture the ball and carry it to their end point;
// 250 ms of game time after the ball entered they play their celebration
// effects, and 750 ms after it entered they win the level (Win on the game
// root), whether or not the ball's path has ended by then. The ball is never
// released.

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/tasks/task.h"
#include "game/ball/block.h"

class Gates : public Block {
    DEFLECT_COMPONENT(Gates)
public:
    // Makes the token that ends the closing wait with the gates now, so that
    // the ball's arrival costs no allocation.
    void Awake() override { DestroyCancellationToken(); }
    // Captures the ball, starts its path to the end point and the win sequence.
    void Enter(Ball& ball, bool& isBlockCaptureControl) override;
    // Never ended.
    void Execute(Ball& ball, bool& isEnded) override;
    void OnCollision(Ball&) override {}
    void OnVisualCollision(Ball&) override {}
    // Zero vectors for both; always true.
    bool GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                   glm::vec3& outDirection) const override;

    // The Block fields, "particles", "endPoint", "middlePointDistance".
    void Reflect(engine::FieldVisitor& v) override;

private:
    // The win sequence: effects after 250 ms, Win after 750 ms. Ends silently
    // when the gates are destroyed first.
    engine::Task End();

    // Set in the editor.
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    // Where the ball's path ends; the gates' own position when empty.
    engine::Ref<engine::Transform> endPoint;
    float middlePointDistance = 0.0f;
};
