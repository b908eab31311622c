#pragma once
// Hole: a block that captures the ball and lets it drop into the hole: the
// ball rolls on to a point ahead of it and falls to 2 units below the hole's
// centre, arriving from straight above; when the fall ends the level is lost
// (Lose on the game root). The ball is never released.

#include "game/ball/block.h"

class Hole : public Block {
    DEFLECT_COMPONENT(Hole)
public:
    // Starts the fall and captures the ball; no feedback.
    void Enter(Ball& ball, bool& isBlockCaptureControl) override;
    // Never ended.
    void Execute(Ball& ball, bool& isEnded) override;
    void OnCollision(Ball&) override {}
    void OnVisualCollision(Ball&) override {}
    // The hole's position and straight down; always true.
    bool GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                   glm::vec3& outDirection) const override;

    // The Block fields and "middlePointDistance".
    void Reflect(engine::FieldVisitor& v) override;

private:
    // How far ahead of the ball, along its heading, the path's middle point
    // lies (set in the editor).
    float middlePointDistance = 0.5f;
};
