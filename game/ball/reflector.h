#pragma once
// Reflector: a block that lets the ball keep rolling by itself into its solid
// face and, once the ball's controller has touched it, turns the ball to leave
// along the horizontal part of that face's normal, whatever the angle of
// arrival. The face is found at entry by a ray along the ball's heading on the
// block layers; a ray that finds nothing leaves the heading as it was. The
// ball is held (it cannot enter another block) until it touches the reflector.
// Each reported contact gives the block's feedback and the view's squash and flash.

#include <glm/vec3.hpp>

#include "engine/core/ref.h"
#include "game/ball/block.h"
#include "game/ball/reflector_view.h"

class Reflector : public Block {
    DEFLECT_COMPONENT(Reflector)
public:
    void Enter(Ball& ball, bool& isBlockCaptureControl) override;
    void Execute(Ball& ball, bool& isEnded) override;
    void OnCollision(Ball& ball) override;
    void OnVisualCollision(Ball& ball) override;
    // The hit point and (normal.x, 0, normal.z) of the first surface on the
    // block layers along the input ray (not normalised); on a miss the input
    // position and direction, and false.
    bool GetResult(const glm::vec3& inputPosition, const glm::vec3& inputDirection, glm::vec3& outPosition,
                   glm::vec3& outDirection) const override;

    // The visit's state, reset by each Enter.
    const glm::vec3& ReflectingDirection() const noexcept { return reflectingDirection; }
    const glm::vec3& HitDirection() const noexcept { return hitDirection; }
    bool IsHit() const noexcept { return isHit; }

    // The Block fields and "view".
    void Reflect(engine::FieldVisitor& v) override;

protected:
    // The visual reaction (set in the editor); may be empty.
    engine::Ref<ReflectorView> view;
    // The direction the ball will leave in, worked out at entry.
    glm::vec3 reflectingDirection{0.0f};
    // The ball's forward direction at entry.
    glm::vec3 hitDirection{0.0f};
    // The ball's controller has touched the reflector during this visit.
    bool isHit = false;
};
